#pragma once

#include <array>
#include <string>

namespace pimo {

inline constexpr const char* kEmptyScreen = "0000";

// The screen definition strings of the 20 screens of a level, numbered 1..20.
class ScreenStrings {
  public:
    static constexpr int kScreenCount = 20;

    ScreenStrings() { Reset(); }

    std::string& operator[](int screen);             // throws std::out_of_range outside 1..20
    const std::string& operator[](int screen) const; // throws std::out_of_range outside 1..20

    // Every screen "0000": an empty screen without neighbours.
    void Reset();

    // The highest screen number whose string is not exactly "0000", or 0.
    int LastUsedScreen() const;

    bool operator==(const ScreenStrings&) const = default;

  private:
    std::array<std::string, kScreenCount> strings_;
};

} // namespace pimo
