/*
 * Moves steps between an undo and a redo stack and keeps a running total of the bytes held by
 * both. A push empties the redo side and then trims the oldest undo steps.
 */
#include "UndoHistory.h"

namespace pimo {

std::size_t UndoStep::Bytes() const {
    std::size_t bytes = sizeof(UndoStep) + Change.Bytes();
    if (Text.capacity() > sizeof(std::string) - 1)
        bytes += Text.capacity() + 1;
    if (Gap)
        bytes += Gap->Bytes();
    if (File)
        bytes += File->Before.capacity() + File->After.capacity();
    return bytes;
}

void UndoHistory::Push(UndoStep step) {
    for (const UndoStep& dropped : redo_)
        bytes_ -= dropped.Bytes();
    redo_.clear();
    bytes_ += step.Bytes();
    undo_.push_back(std::move(step));
    Trim();
}

void UndoHistory::Trim() {
    // The newest step survives even if it alone exceeds kMaxBytes.
    while (undo_.size() > 1 &&
           (undo_.size() > static_cast<std::size_t>(kMaxSteps) || bytes_ > kMaxBytes)) {
        bytes_ -= undo_.front().Bytes();
        undo_.pop_front();
        ++folded_;
    }
}

// The total stays as it is, since it covers both stacks. The pointer refers into redo_ and holds
// only until the history next changes.
const UndoStep* UndoHistory::PopUndo() {
    if (undo_.empty())
        return nullptr;
    redo_.push_back(std::move(undo_.back()));
    undo_.pop_back();
    return &redo_.back();
}

const UndoStep* UndoHistory::PopRedo() {
    if (redo_.empty())
        return nullptr;
    undo_.push_back(std::move(redo_.back()));
    redo_.pop_back();
    return &undo_.back();
}

void UndoHistory::Clear() {
    undo_.clear();
    redo_.clear();
    bytes_ = 0;
    folded_ = 0;
}

} // namespace pimo
