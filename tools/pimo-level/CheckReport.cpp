/*
 * Turns the findings of a check run into gcc-style lines, one JSON array or one SARIF document,
 * and turns rule names and format names from the command line into their values. The JSON and
 * SARIF texts are written piecemeal: the constructor opens the document, Add appends an object per
 * finding, and Finish closes the brackets, so Finish has to come once and after the last Add.
 * Between those calls first_ remembers whether a comma is due, and failures_ holds messages until
 * the SARIF invocation, which follows the results.
 */
#include "CheckReport.h"

#include "levelfile/FileAccess.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <ostream>
#include <stdexcept>

#ifndef PIMO_VERSION
#define PIMO_VERSION "unknown"
#endif

namespace pimo::tool {

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kSarifSchema = "https://json.schemastore.org/sarif-2.1.0.json";

// to_chars ends the digits without a null and returns where they stop, so the append takes that
// range. Sixteen characters are enough for a 32-bit int, whose longest text, "-2147483648", has
// eleven.
void AppendNumber(std::string& text, int number) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    text.append(digits, end);
}

const char* SeverityName(Severity level) {
    return level == Severity::Error ? "error" : "warning";
}

// JSON text of bytes that need not be UTF-8 (a file name): what is not
// UTF-8 becomes U+FFFD, so the document stays valid.
std::string Dump(const Json& json, int indent = -1) {
    return json.dump(indent, ' ', false, Json::error_handler_t::replace);
}

// A file name as a URI reference: a relative name stays relative, an
// absolute one becomes a file URI; bytes other than unreserved characters
// and "/" are percent-encoded.
std::string UriOf(const std::string& fileName) {
    const std::string path = NativePath(fileName);
    std::string uri = !path.empty() && path.front() == '/' ? "file://" : "";
    for (const char c : path) {
        // Without the cast a byte above 0x7F could be negative and print as more than two hex
        // digits; as unsigned, 0xC3 gives "%C3".
        const auto u = static_cast<unsigned char>(c);
        const bool plain = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') ||
                           (u >= '0' && u <= '9') || u == '-' || u == '.' || u == '_' || u == '~' ||
                           u == '/';
        if (plain) {
            uri += c;
        } else {
            // Room for "%", two hex digits and the closing null.
            char buffer[4];
            std::snprintf(buffer, sizeof buffer, "%%%02X", static_cast<unsigned>(u));
            uri += buffer;
        }
    }
    return uri;
}

Json RuleJson(const CheckRuleInfo& rule) {
    // Each inner pair of a string and a value becomes a member, so the library builds an object
    // here, not an array. The ordered type keeps the members in the order written.
    return {{"id", std::string(rule.Id)},
            {"severity", SeverityName(rule.Level)},
            {"description", std::string(rule.Summary)}};
}

Json SarifRule(const CheckRuleInfo& rule) {
    return {{"id", std::string(rule.Id)},
            {"shortDescription", {{"text", std::string(rule.Summary)}}},
            {"defaultConfiguration", {{"level", SeverityName(rule.Level)}}}};
}

} // namespace

std::optional<ReportFormat> ReportFormatNamed(std::string_view name) {
    if (name == "gcc")
        return ReportFormat::Gcc;
    if (name == "json")
        return ReportFormat::Json;
    if (name == "sarif")
        return ReportFormat::Sarif;
    return std::nullopt;
}

RuleSet RulesNamed(const std::vector<std::string>& lists) {
    RuleSet rules;
    for (const std::string& list : lists) {
        std::size_t start = 0;
        // The "<=" also visits an empty piece after a trailing comma. For "a,b" the pieces start
        // at 0 and 2; the last end is 3, so start becomes 4 and the loop stops.
        while (start <= list.size()) {
            std::size_t end = list.find(',', start);
            if (end == std::string::npos)
                end = list.size();
            const std::string id = list.substr(start, end - start);
            const std::optional<CheckRule> rule = FindCheckRule(id);
            // The exception's text is the bare id, because Check builds its own message around
            // what().
            if (!rule)
                throw std::invalid_argument(id);
            // A rule named twice sets the same bit again, so duplicates do no harm.
            rules.set(IndexOf(*rule));
            start = end + 1;
        }
    }
    return rules;
}

std::string RuleList(ReportFormat format) {
    if (format != ReportFormat::Gcc) {
        Json rules = Json::array();
        for (const CheckRuleInfo& rule : CheckRules())
            rules.push_back(RuleJson(rule));
        return Dump(rules, 2) + "\n";
    }
    std::string text;
    for (const CheckRuleInfo& rule : CheckRules()) {
        std::string id(rule.Id);
        std::string severity = SeverityName(rule.Level);
        // Pads the columns, but resize also cuts: an id has to stay shorter than 20 characters to
        // appear whole with a gap after it.
        id.resize(20, ' ');
        severity.resize(9, ' ');
        text += id + severity + std::string(rule.Summary) + "\n";
    }
    return text;
}

std::string FindingLine(std::string_view fileName, const LevelFinding& finding) {
    return FormatFinding(fileName, finding) + " [" + std::string(RuleId(finding.Finding.Rule)) +
           "]";
}

CheckReport::CheckReport(ReportFormat format, std::ostream& out) : format_(format), out_(out) {
    if (format_ == ReportFormat::Json) {
        // No line break yet: Add puts one before each object, so a run without findings ends up as
        // "[]".
        out_ << "[";
    } else if (format_ == ReportFormat::Sarif) {
        // The order of this array matters, since results refer to their rule by position through
        // ruleIndex.
        Json rules = Json::array();
        for (const CheckRuleInfo& rule : CheckRules())
            rules.push_back(SarifRule(rule));
        const Json driver = {
            {"name", "pimo-level"}, {"version", PIMO_VERSION}, {"rules", std::move(rules)}};
        // The results follow as they come; the invocation closes the run.
        out_ << "{\"$schema\":" << Dump(kSarifSchema) << ",\"version\":\"2.1.0\",\"runs\":[{"
             << "\"tool\":" << Dump(Json{{"driver", driver}}) << ",\"results\":[";
    }
}

void CheckReport::Add(const std::string& fileName, const LevelFinding& finding) {
    const ScreenFinding& f = finding.Finding;
    const std::string_view rule = RuleId(f.Rule);
    if (format_ == ReportFormat::Gcc) {
        // The file's name as a line shows it, made once per file.
        if (fileName != lastFile_) {
            lastFile_ = fileName;
            lastShown_ = ShownFileName(fileName);
        }
        // Built in one buffer that keeps its room: a call may write many thousands.
        std::string& line = line_;
        // A finished line reads like "L01.lvl:3:17: warning: MESSAGE [ID]". No Json object is
        // built on this path.
        line.assign(lastShown_);
        AppendNumber(line.append(1, ':'), finding.Line);
        AppendNumber(line.append(1, ':'), f.Column);
        line.append(": ").append(SeverityName(f.Level)).append(": ").append(f.Message);
        line.append(" [").append(rule).append("]\n");
        out_.write(line.data(), static_cast<std::streamsize>(line.size()));
        return;
    }
    Json object;
    if (format_ == ReportFormat::Json) {
        // A screen number below 1 means that the finding belongs to no screen, and is written as
        // null.
        object = {{"file", fileName},
                  {"screen", finding.Screen() >= 1 ? Json(finding.Screen()) : Json(nullptr)},
                  {"line", finding.Line},
                  {"column", f.Column},
                  {"rule", std::string(rule)},
                  {"severity", SeverityName(f.Level)},
                  {"message", f.Message}};
    } else {
        // SARIF counts lines and columns from 1, so a 0 is raised to 1 here; the JSON form above
        // gives the numbers as they are.
        object = {{"ruleId", std::string(rule)},
                  {"ruleIndex", IndexOf(f.Rule)},
                  {"level", SeverityName(f.Level)},
                  {"message", {{"text", f.Message}}},
                  {"locations", Json::array({{{"physicalLocation",
                                               {{"artifactLocation", {{"uri", UriOf(fileName)}}},
                                                {"region",
                                                 {{"startLine", std::max(1, finding.Line)},
                                                  {"startColumn", std::max(1, f.Column)}}}}}}})}};
    }
    // The separator goes before each object rather than after it, so no comma is left over when
    // the findings end.
    out_ << (first_ ? "\n" : ",\n") << Dump(object);
    first_ = false;
}

// Kept until Finish, which reads the messages for SARIF alone; the other formats leave them out of
// the report.
void CheckReport::Failed(const std::string& message) {
    failures_.push_back(message);
}

// Gcc needs no closing. The line break before "]" appears only if an object was written.
void CheckReport::Finish() {
    if (format_ == ReportFormat::Json) {
        out_ << (first_ ? "]\n" : "\n]\n");
    } else if (format_ == ReportFormat::Sarif) {
        Json notifications = Json::array();
        for (const std::string& failure : failures_)
            notifications.push_back({{"level", "error"}, {"message", {{"text", failure}}}});
        Json invocation = {{"executionSuccessful", failures_.empty()}};
        if (!failures_.empty())
            invocation["toolExecutionNotifications"] = std::move(notifications);
        // Closes, in turn, the results, the invocations, the run, the list of runs and the
        // document opened by the constructor.
        out_ << (first_ ? "]" : "\n]") << ",\"invocations\":[" << Dump(invocation) << "]}]}\n";
    }
}

} // namespace pimo::tool
