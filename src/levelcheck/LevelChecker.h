#pragma once

#include "LevelRules.h"
#include "ScreenCheck.h"

#include "level/ScreenStrings.h"
#include "levelfile/LevelFile.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace pimo {

// The check of a level that changes a few screens at a time. It keeps, for
// each screen, the string it last checked, that string's own findings and its
// summary; a screen whose string changes is checked again alone, and the
// level-wide rules run on the kept summaries, never on the strings.
//
// The findings come in order of screen, then column; at most
// kMaxFindingsPerScreen per screen, then one that counts the rest (an error
// when any of them is).
class LevelChecker {
  public:
    explicit LevelChecker(CheckOptions options = {});

    // A screen's string as it is now; checked again only when it differs from
    // the one last checked.
    void Take(int screen, std::string_view text);
    // Every screen's string (a whole level read anew).
    void TakeAll(const ScreenStrings& screens);

    // The findings of the level as taken.
    const std::vector<LevelFinding>& Findings();
    // The same with findings about the file itself added (a 21st line, lines
    // after a Ctrl-Z), which no screen's string holds.
    std::vector<LevelFinding> FindingsWith(std::vector<LevelFinding> fileFindings);

    const ScreenSummary& Summary(int screen) const;
    const CheckOptions& Options() const { return options_; }
    // How many strings have been checked so far (for tests and measuring).
    int ScreensChecked() const { return screensChecked_; }

  private:
    struct Kept {
        std::string Text = kEmptyScreen;
        std::vector<ScreenFinding> Own;
    };
    std::vector<LevelFinding> Collect(std::vector<LevelFinding> findings) const;

    CheckOptions options_;
    std::array<Kept, ScreenStrings::kScreenCount + 1> kept_;
    LevelSummaries summaries_;
    std::vector<LevelFinding> findings_;
    bool fresh_ = true; // findings_ follows what was taken
    int screensChecked_ = 0;
};

// The findings of a level file: every line, a 21st line, data hidden after a
// Ctrl-Z, and the level-wide rules; only the rules `options` reports.
std::vector<LevelFinding> CheckLevel(const LevelFileContent& level,
                                     const CheckOptions& options = {});

} // namespace pimo
