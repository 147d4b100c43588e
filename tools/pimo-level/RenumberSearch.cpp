#include "RenumberSearch.h"

#include <array>
#include <cstdlib>
#include <string_view>

namespace pimo::tool {

namespace {

constexpr int kCount = ScreenStrings::kScreenCount;

// A string's four link digits, and what follows them; a string shorter than
// 4 characters holds no links and is all head.
std::string Head(const std::string& text) {
    return text.size() < 4 ? text : text.substr(0, 4);
}

std::string_view Body(const std::string& text) {
    return text.size() < 4 ? std::string_view() : std::string_view(text).substr(4);
}

// A level on its way from `before` towards `after`: only the link digits are
// kept as strings, since renumbering rewrites nothing else; the rest of each
// screen is known by the screen of `before` it came from.
class Search {
  public:
    Search(const ScreenStrings& before, const ScreenStrings& after) {
        for (int from = 1; from <= kCount; ++from) {
            heads_[from] = Head(before[from]);
            origin_[static_cast<std::size_t>(from)] = from;
            afterHeads_[from] = Head(after[from]);
            for (int to = 1; to <= kCount; ++to)
                bodyMatches_[static_cast<std::size_t>(from)][static_cast<std::size_t>(to)] =
                    Body(before[from]) == Body(after[to]);
        }
    }

    // How many screens differ from `after` once the renumbering is applied.
    int DifferingAfter(const Renumbering& renumbering) const {
        ScreenStrings heads = heads_;
        Renumber(heads, renumbering);
        int differing = 0;
        for (int from = 1; from <= kCount; ++from) {
            const int to = renumbering(from);
            const std::size_t origin =
                static_cast<std::size_t>(origin_[static_cast<std::size_t>(from)]);
            if (!bodyMatches_[origin][static_cast<std::size_t>(to)] || heads[to] != afterHeads_[to])
                ++differing;
        }
        return differing;
    }

    void Apply(const Renumbering& renumbering) {
        Renumber(heads_, renumbering);
        std::array<int, kCount + 1> origin{};
        for (int from = 1; from <= kCount; ++from)
            origin[static_cast<std::size_t>(renumbering(from))] =
                origin_[static_cast<std::size_t>(from)];
        origin_ = origin;
    }

  private:
    ScreenStrings heads_;
    std::array<int, kCount + 1> origin_{}; // by current number: the screen of `before`
    ScreenStrings afterHeads_;
    std::array<std::array<bool, kCount + 1>, kCount + 1> bodyMatches_{};
};

// Every swap, then every move that is no swap of neighbours.
std::vector<RenumberStep> Candidates() {
    std::vector<RenumberStep> steps;
    for (int a = 1; a <= kCount; ++a)
        for (int b = a + 1; b <= kCount; ++b)
            steps.push_back({RenumberStep::Kind::Swap, a, b});
    for (int a = 1; a <= kCount; ++a)
        for (int b = 1; b <= kCount; ++b)
            if (std::abs(a - b) > 1)
                steps.push_back({RenumberStep::Kind::Move, a, b});
    return steps;
}

} // namespace

Renumbering RenumberStep::AsRenumbering() const {
    return What == Kind::Swap ? Renumbering::Swap(From, To) : Renumbering::Move(From, To);
}

std::string RenumberStepText(const RenumberStep& step) {
    if (step.What == RenumberStep::Kind::Swap)
        return "screens " + std::to_string(step.From) + " and " + std::to_string(step.To) +
               " swapped";
    return "screen " + std::to_string(step.From) + " moved to " + std::to_string(step.To);
}

std::vector<RenumberStep> FindRenumbering(const ScreenStrings& before, const ScreenStrings& after) {
    std::vector<RenumberStep> found;
    if (before == after)
        return found;
    static const std::vector<RenumberStep> candidates = Candidates();
    Search search(before, after);
    int differing = search.DifferingAfter(Renumbering());
    // Each step leaves fewer screens differing, so there are at most 20.
    while (differing > 0) {
        const RenumberStep* best = nullptr;
        int bestDiffering = differing;
        for (const RenumberStep& step : candidates) {
            const int left = search.DifferingAfter(step.AsRenumbering());
            if (left < bestDiffering) {
                best = &step;
                bestDiffering = left;
            }
        }
        if (best == nullptr)
            break;
        search.Apply(best->AsRenumbering());
        found.push_back(*best);
        differing = bestDiffering;
    }
    return found;
}

} // namespace pimo::tool
