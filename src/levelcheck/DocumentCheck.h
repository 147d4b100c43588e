#pragma once

#include "LevelChecker.h"

#include "level/LevelDocument.h"

#include <bitset>
#include <cstdint>
#include <vector>

namespace pimo {

// The level check of the level being edited, following every change of the
// document: a change notes which screens it touched (the screen being edited
// as Save would store it), and the next look at the findings checks those
// screens again, and only those. Listening costs a change nothing more, so
// no edit ever waits for the check.
class DocumentCheck {
  public:
    explicit DocumentCheck(const LevelDocument& document, CheckOptions options = {});
    DocumentCheck(const DocumentCheck&) = delete;
    DocumentCheck& operator=(const DocumentCheck&) = delete;

    // The findings of the level as it is now.
    const std::vector<LevelFinding>& Findings();
    // Counts the changes that may have changed the findings: a view that
    // shows them compares it with the one it showed.
    std::uint64_t Revision() const { return revision_; }
    // How many screen strings have been checked so far (for tests and measuring).
    int ScreensChecked() const { return checker_.ScreensChecked(); }

  private:
    void Follow(const LevelChange& change);

    const LevelDocument& document_;
    LevelChecker checker_;
    std::bitset<ScreenStrings::kScreenCount + 1> stale_;
    std::uint64_t revision_ = 1;
    Subscription subscription_;
};

// The screens (1..20) whose string, as Save would store it, a change may have
// changed: those it stored, and the screens being edited before and after it
// when it touched the screen being edited or went to another screen.
std::vector<int> ScreensTouched(const LevelChange& change);

} // namespace pimo
