/*
 * Runs the source's own checker over the current strings, then returns its findings.
 */
#include "LevelMapSource.h"

namespace pimo::ui {

const std::vector<LevelFinding>& LevelMapSource::Findings() {
    ownCheck_.TakeAll(Screens());
    return ownCheck_.Findings();
}

} // namespace pimo::ui
