#pragma once

// The frame of every operation of the level document; only the document's
// own sources include this.
#include "LevelDocument.h"

#include <optional>
#include <string>
#include <vector>

namespace pimo {

// One operation of the document, from its start to the LevelChange it
// announces. It notes what the operation touches (through the document's
// setters) and ends in one of four ways: as a step of the history, as no
// step (the change joins the gap before the next step), as a held drag, or
// as nothing at all (a refusal: nothing was touched, nothing is compared).
// An operation left by an exception is cancelled: what it touched is put
// back as it was.
class LevelDocument::Transaction {
  public:
    // `keepHeld`: the operation continues a held drag rather than closing it.
    Transaction(LevelDocument& document, ChangeKind kind, bool keepHeld = false);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    LevelChange& Change() { return change_; }
    // The screen being edited was rebuilt from a string with this report.
    void Loaded(const ScreenLoadReport& report);
    // A slot the operation names: reported even when it ends as it began.
    void Name(int slot) { named_.push_back(slot); }
    // What was done so far is no step: it joins the gap, and what follows is
    // noted afresh (a change of screen whose links are a step of their own).
    void PassSoFar();
    // The level as the operation leaves it counts as saved (New, Open).
    void CountsAsSaved() { countsAsSaved_ = true; }

    LevelChange Step(const std::string& text, std::optional<FileChange> file = std::nullopt);
    LevelChange NoStep();
    // Opens or extends the held transaction of a drag.
    LevelChange Hold(const std::string& text);
    // Ends a held drag (or, with none held, is a Step) with what this one did.
    LevelChange CommitHeld(const std::string& text);
    // Ends without recording anything: a refusal, or a change that only
    // moves the level's starting point (the colour selectors' defaults).
    LevelChange Finish();

  private:
    LevelChange End(const StateDiff& last);

    LevelDocument& document_;
    LevelChange change_;
    std::optional<StateDiff> passed_; // what PassSoFar gave the gap
    std::vector<int> named_;
    bool wasModified_ = false;
    bool countsAsSaved_ = false;
    bool ended_ = false;
};

} // namespace pimo
