/*
 * Parses JSON text while holding it to limits on nesting and repeated keys. The library's parser
 * reports each piece of the text to LimitedSax, which checks it and passes it on to the library's
 * own builder; that fills the Json value the caller owns. A stack of frames mirrors the objects
 * and arrays still open, and the JSON pointers in the limit messages are put together from it. The
 * first refusal returns false, which ends the parse, and its message leaves as a JsonSyntaxError.
 */
#include "JsonReader.h"

#include <cstdio>
#include <set>
#include <vector>

namespace pimo::tool {

namespace {

// Builds the value with nlohmann's own DOM builder and stops the parse at the
// first event that breaks a limit, so a hostile document never grows beyond it.
class LimitedSax {
  public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    explicit LimitedSax(Json& result) : dom_(result, false) {}

    bool null() { return Value() && dom_.null(); }
    bool boolean(bool value) { return Value() && dom_.boolean(value); }
    bool number_integer(number_integer_t value) { return Value() && dom_.number_integer(value); }
    bool number_unsigned(number_unsigned_t value) { return Value() && dom_.number_unsigned(value); }
    bool number_float(number_float_t value, const string_t& text) {
        return Value() && dom_.number_float(value, text);
    }
    bool string(string_t& value) { return Value() && dom_.string(value); }
    bool binary(binary_t& value) { return Value() && dom_.binary(value); }

    bool start_object(std::size_t count) { return Open(true) && dom_.start_object(count); }
    bool key(string_t& name) {
        Frame& object = frames_.back();
        // Checked before the builder sees the key, since it would let the second value replace the
        // first silently.
        if (!object.Keys.insert(name).second)
            return Stop(ContainerPointer() + "/" + PointerToken(name) + ": the key \"" +
                        PointerToken(name) + "\" is given twice");
        object.Key = name;
        return dom_.key(name);
    }
    bool end_object() {
        frames_.pop_back();
        return dom_.end_object();
    }
    bool start_array(std::size_t count) { return Open(false) && dom_.start_array(count); }
    bool end_array() {
        frames_.pop_back();
        return dom_.end_array();
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        std::string what = e.what();
        // Drops the library's tag: "[json.exception.parse_error.101] parse error at ..." becomes
        // "parse error at ...".
        if (const auto end = what.find("] ");
            what.rfind("[json.exception", 0) == 0 && end != std::string::npos)
            what.erase(0, end + 2);
        return Stop(what);
    }

    const std::string& Error() const { return error_; }

  private:
    struct Frame {
        bool Object = false;
        std::set<std::string> Keys;
        std::string Key;
        std::size_t Next = 0; // of an array: the index of the next element
    };

    // A value begins: an array counts its elements.
    bool Value() {
        // Next runs one ahead, so the element being read has index Next - 1, which is what Token
        // prints.
        if (!frames_.empty() && !frames_.back().Object)
            ++frames_.back().Next;
        return true;
    }
    bool Open(bool object) {
        // Counted in the parent before the new frame is pushed, so Pointer() below names the
        // container being refused.
        Value();
        // With 64 containers open the next one is refused; the 64th itself still passes.
        if (static_cast<int>(frames_.size()) >= kMaxJsonDepth)
            return Stop((frames_.empty() ? std::string() : Pointer() + ": ") +
                        "nested deeper than " + std::to_string(kMaxJsonDepth) +
                        " levels; a level needs 5");
        frames_.push_back({object, {}, {}, 0});
        return true;
    }
    // The pointer of the innermost object or array being read.
    std::string ContainerPointer() const {
        std::string pointer;
        // The last frame is left out because its token names a child: inside the first screen the
        // frames give "/screens/0".
        for (std::size_t k = 0; k + 1 < frames_.size(); ++k)
            pointer += Token(frames_[k]);
        return pointer;
    }
    static std::string Token(const Frame& frame) {
        // Appended to, not "/" + std::string: GCC 12 at -O3 warns falsely of that (-Wrestrict).
        std::string token = "/";
        token += frame.Object ? PointerToken(frame.Key)
                              : std::to_string(frame.Next == 0 ? 0 : frame.Next - 1);
        return token;
    }
    // The pointer of the value being read.
    std::string Pointer() const {
        std::string pointer;
        for (const Frame& frame : frames_)
            pointer += Token(frame);
        return pointer;
    }
    bool Stop(std::string message) {
        // Keeps the first message, the one that stopped the parse.
        if (error_.empty())
            error_ = std::move(message);
        return false;
    }

    nlohmann::detail::json_sax_dom_parser<Json> dom_;
    std::vector<Frame> frames_;
    std::string error_;
};

} // namespace

std::string PointerToken(std::string_view key) {
    std::string token;
    token.reserve(key.size());
    for (const char c : key) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative and pass for control
        // characters.
        const auto u = static_cast<unsigned char>(c);
        if (c == '~') {
            token += "~0";
        } else if (c == '/') {
            token += "~1";
        } else if (c == '\\') {
            token += "\\\\";
        } else if (u < 32 || u == 127) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\x%02X", static_cast<unsigned>(u));
            token += buffer;
        } else {
            token += c;
        }
    }
    return token;
}

Json ParseLevelJsonText(std::string_view text) {
    Json result;
    LimitedSax sax(result);
    // The text must be one whole JSON value; anything but white space after it is a syntax error
    // too.
    if (!Json::sax_parse(text, &sax) || !sax.Error().empty()) {
        // A partly built value is destroyed here, within the depth limit.
        throw JsonSyntaxError(sax.Error().empty() ? "not JSON" : sax.Error());
    }
    return result;
}

} // namespace pimo::tool
