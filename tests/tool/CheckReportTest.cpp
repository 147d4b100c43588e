// `pimo-level check` with its rules in each of its formats: a table of small
// levels that each break one rule (and a clean one) against the gcc lines,
// the JSON and the SARIF the tool writes, each parsed back; the SARIF held to
// the required fields of the published SARIF 2.1.0 schema.
#include "ToolTestSupport.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <tuple>

namespace pimo::test {
namespace {

using Json = nlohmann::json;

// One finding as every format must give it.
struct Finding {
    // The id as the tool prints it. GccLine accepts only lower-case letters and hyphens here.
    std::string Rule;
    // Counted from 1. Each screen stands on its own line of the level file, so this is the
    // screen's number too.
    int Line = 0;
    // Counted from 1, in characters of the line. In "0001c0Wk0Wd0Wj3A" the entry "j3A" begins at
    // column 14, after four digits and three entries of three characters.
    int Column = 0;
    std::string Severity;

    bool operator==(const Finding&) const = default;
    bool operator<(const Finding& other) const {
        return std::tie(Line, Column, Rule) < std::tie(other.Line, other.Column, other.Rule);
    }
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Finding.
// A failed comparison then shows readable findings, not raw bytes.
void PrintTo(const Finding& f, std::ostream* os) {
    *os << f.Line << ":" << f.Column << " " << f.Severity << " [" << f.Rule << "]";
}

// One row of the table: a level, and the findings that each of the three formats must report for
// it.
struct LevelCase {
    // Shown in failure traces and used as the file name with ".lvl" added, so it must be unique
    // and hold only characters that a file name and an unescaped URI may have.
    const char* Name;
    std::string Level; // the file's bytes
    // Compared as a vector, so the order must be the order in which the tool reports. Two rules at
    // the same place, as in "link-to-empty", are in a fixed order as well.
    std::vector<Finding> Findings;
};

// Ends every screen with CR LF, the last one too, so the n-th argument is line n of the file,
// which is what the expected findings count by.
std::string Lines(std::initializer_list<std::string> screens) {
    std::string text;
    for (const std::string& screen : screens)
        text += screen + "\r\n";
    return text;
}

// Builds long lines without writing them out. A count of zero gives an empty string.
std::string Times(int count, const std::string& text) {
    std::string repeated;
    for (int k = 0; k < count; ++k)
        repeated += text;
    return repeated;
}

// Screen 1: the player start and the magenta key, linked Right to screen 2,
// which links back and holds the magenta door.
const std::string kOne = "0200c0Wk0Wd0WaE2k55";
// Its link digit 1 leads back to screen 1. With this digit changed to 0, as in the "one-way" case,
// the link from screen 1 has no way back and is reported there.
const std::string kTwo = "0001c0Wk0Wd0Wj3A";

// Later tests take rows 0, 1 and 5 by index (clean, one error, one warning), so new rows belong at
// the end.
const std::vector<LevelCase>& Cases() {
    // Columns follow from the text. In "export-cut", kTwo has 16 characters and 22 entries of 3
    // add 66, which makes 82, and the finding is at column 81. In "apostrophe" the entry "e'1"
    // starts at column 17, so its quote is at 18.
    static const std::vector<LevelCase> cases{
        {"clean", Lines({kOne, kTwo}), {}},
        {"no-start", Lines({"0200c0Wk0Wd0Wk55", kTwo}), {{"player-start", 1, 1, "error"}}},
        {"start-elsewhere",
         Lines({kOne, "0001c0Wk0Wd0Wj3AaE2"}),
         {{"player-start", 2, 17, "error"}}},
        {"door-no-key", Lines({"0200c0Wk0Wd0WaE2", kTwo}), {{"door-without-key", 2, 14, "error"}}},
        {"key-no-door", Lines({kOne, "0001c0Wk0Wd0W"}), {{"key-without-door", 1, 17, "warning"}}},
        {"unreachable",
         Lines({kOne, kTwo, "0000c0Wk0Wd0We44"}),
         {{"unreachable-screen", 3, 1, "warning"}}},
        {"link-to-empty",
         Lines({"0230c0Wk0Wd0WaE2k55", kTwo}),
         {{"one-way-link", 1, 3, "warning"}, {"link-to-empty", 1, 3, "warning"}}},
        {"one-way", Lines({kOne, "0000c0Wk0Wd0Wj3A"}), {{"one-way-link", 1, 2, "warning"}}},
        {"load-changes", Lines({kOne, "0001c0Wk0Wd0Wj3:"}), {{"load-changes", 2, 16, "error"}}},
        {"export-cut",
         Lines({kOne, kTwo + Times(22, "e44")}), // 82 characters
         {{"export-cut", 2, 81, "warning"}}},
        {"apostrophe", Lines({kOne, "0001c0Wk0Wd0Wj3Ae'1"}), {{"apostrophe", 2, 18, "error"}}},
    };
    return cases;
}

// Gives the exit code to expect: a single error makes it 1, while a level with warnings alone
// still ends with 0.
bool HasError(const std::vector<Finding>& findings) {
    return std::any_of(findings.begin(), findings.end(),
                       [](const Finding& f) { return f.Severity == "error"; });
}

// A run of digits at `at`, moved past; nothing when there is none.
std::optional<int> DigitsAt(const std::string& text, std::size_t& at) {
    const std::size_t start = at;
    // At most nine digits are taken, so the largest value is 999999999 and std::stoi cannot
    // overflow an int. A tenth digit stays unread, and the caller then fails to find the colon it
    // expects.
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - start < 9)
        ++at;
    // With no digit read, the caller's position is unchanged.
    if (at == start)
        return std::nullopt;
    return std::stoi(text.substr(start, at - start));
}

// FILE:LINE:COLUMN: error|warning: MESSAGE [rule-id], or nothing when the
// line has another shape. (Read by hand: GCC 12's std::regex does not build
// warning-free under the sanitizers.)
std::optional<Finding> GccLine(const std::string& file, const std::string& text) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The name is compared whole and not split at colons.
    if (text.rfind(file + ":", 0) != 0)
        return std::nullopt;
    std::size_t at = file.size() + 1;
    const std::optional<int> line = DigitsAt(text, at);
    // The position may equal the length of the text when the line ends after the number. compare()
    // allows that and sees an empty string, which differs from ":".
    if (!line || text.compare(at, 1, ":") != 0)
        return std::nullopt;
    ++at;
    const std::optional<int> column = DigitsAt(text, at);
    if (!column)
        return std::nullopt;
    std::string severity;
    // The 4 counts the ": " before and the ": " after the word, so "error" is compared over 9
    // characters, ": error: ". Any other word leaves severity empty.
    for (const std::string name : {"error", "warning"})
        if (text.compare(at, name.size() + 4, ": " + name + ": ") == 0)
            severity = name;
    if (severity.empty())
        return std::nullopt;
    // Moves to the first character of the message.
    at += severity.size() + 4;
    // The last " [" is taken, so a message may contain brackets of its own. The bracket must lie
    // beyond the start of the message, which refuses a line whose message is empty.
    const std::size_t open = text.rfind(" [");
    if (open == std::string::npos || open <= at || text.back() != ']')
        return std::nullopt;
    // The 3 stands for the " [" in front and the "]" at the end. For " [player-start]", 15
    // characters less 3 leave the 12 of the id.
    const std::string rule = text.substr(open + 2, text.size() - open - 3);
    if (rule.empty() || rule.find_first_not_of("abcdefghijklmnopqrstuvwxyz-") != std::string::npos)
        return std::nullopt;
    return Finding{rule, *line, *column, severity};
}

// Splits the output at its newlines and hands each line to GccLine, keeping the order so that the
// result can be compared directly with the expected findings.
std::vector<Finding> FromGcc(const std::string& file, const std::string& out) {
    std::vector<Finding> found;
    std::size_t start = 0;
    while (start < out.size()) {
        const std::size_t end = out.find('\n', start);
        const std::string text = out.substr(start, end - start);
        const std::optional<Finding> finding = GccLine(file, text);
        // A line of another shape fails the test and shows its text, but reading goes on with the
        // next one. An ASSERT could not stand here, because it needs a function that returns void.
        EXPECT_TRUE(finding.has_value()) << text;
        if (finding)
            found.push_back(*finding);
        start = end + 1;
    }
    return found;
}

// ---- The SARIF 2.1.0 schema's rules for the objects the tool writes --------
//
// Each object's required properties and every property the schema defines for
// it (it allows no others), and the types of the objects below it. Written
// from the published schema (sarif-schema-2.1.0.json), which no test may fetch.

struct SchemaObject {
    // The empty defaults let a table entry name only the members it needs. The designated
    // initialisers must follow the order of declaration, so moving a member here means moving it
    // in the table.
    std::vector<std::string> Required = {};
    // Every name allowed. A property in one of the maps below must be listed here too, or it is
    // reported as unknown. One that is listed only here, such as "extensions" of a tool, is
    // accepted with any value.
    std::set<std::string> Properties = {};
    // The type must be a key of the table in Sarif(), since Validate looks it up with at(), which
    // throws for an unknown key. The same holds for ArraysOf.
    std::map<std::string, std::string> Objects = {};  // property: object type
    std::map<std::string, std::string> ArraysOf = {}; // property: type of each item
    // An empty rule asks only for a string. "enum:" and a list separated by bars asks for one of
    // the listed words.
    std::map<std::string, std::string> Strings = {};  // property: "" or "enum:a|b|c"
    std::map<std::string, int> IntegersAtLeast = {};  // property: minimum
    std::set<std::string> Booleans = {};
};

const std::map<std::string, SchemaObject>& Sarif() {
    // Shared by the three objects that carry a level: a result, a notification and a rule's
    // default configuration.
    const std::string levels = "enum:none|note|warning|error";
    // Keyed by type name, with "sarifLog" as the root where SarifProblems starts. The other
    // entries are reached through Objects and ArraysOf, so a new object type needs both its own
    // entry and a reference from its parent.
    static const std::map<std::string, SchemaObject> schema{
        {"sarifLog",
         {.Required = {"version", "runs"},
          .Properties = {"$schema", "version", "runs", "inlineExternalProperties", "properties"},
          .ArraysOf = {{"runs", "run"}},
          .Strings = {{"$schema", ""}, {"version", "enum:2.1.0"}}}},
        {"run",
         {.Required = {"tool"},
          .Properties = {"tool",
                         "invocations",
                         "conversion",
                         "language",
                         "versionControlProvenance",
                         "originalUriBaseIds",
                         "artifacts",
                         "logicalLocations",
                         "graphs",
                         "results",
                         "automationDetails",
                         "runAggregates",
                         "baselineGuid",
                         "redactionTokens",
                         "defaultEncoding",
                         "defaultSourceLanguage",
                         "newlineSequences",
                         "columnKind",
                         "externalPropertyFileReferences",
                         "threadFlowLocations",
                         "taxonomies",
                         "addresses",
                         "translations",
                         "policies",
                         "webRequests",
                         "webResponses",
                         "specialLocations",
                         "properties"},
          .Objects = {{"tool", "tool"}},
          .ArraysOf = {{"results", "result"}, {"invocations", "invocation"}}}},
        {"tool",
         {.Required = {"driver"},
          .Properties = {"driver", "extensions", "properties"},
          .Objects = {{"driver", "toolComponent"}}}},
        {"toolComponent",
         {.Required = {"name"},
          .Properties = {"guid",
                         "name",
                         "organization",
                         "product",
                         "productSuite",
                         "shortDescription",
                         "fullDescription",
                         "fullName",
                         "version",
                         "semanticVersion",
                         "dottedQuadFileVersion",
                         "releaseDateUtc",
                         "downloadUri",
                         "informationUri",
                         "globalMessageStrings",
                         "notifications",
                         "rules",
                         "taxa",
                         "locations",
                         "language",
                         "contents",
                         "isComprehensive",
                         "localizedDataSemanticVersion",
                         "minimumRequiredLocalizedDataSemanticVersion",
                         "associatedComponent",
                         "translationMetadata",
                         "supportedTaxonomies",
                         "properties"},
          .ArraysOf = {{"rules", "reportingDescriptor"}},
          .Strings = {{"name", ""}, {"version", ""}}}},
        {"reportingDescriptor",
         {.Required = {"id"},
          .Properties = {"id", "deprecatedIds", "guid", "deprecatedGuids", "name",
                         "deprecatedNames", "shortDescription", "fullDescription", "messageStrings",
                         "defaultConfiguration", "helpUri", "help", "relationships", "properties"},
          .Objects = {{"shortDescription", "multiformatMessageString"},
                      {"defaultConfiguration", "reportingConfiguration"}},
          .Strings = {{"id", ""}}}},
        {"reportingConfiguration",
         {.Properties = {"enabled", "level", "rank", "parameters", "properties"},
          .Strings = {{"level", levels}}}},
        {"multiformatMessageString",
         {.Required = {"text"},
          .Properties = {"text", "markdown", "properties"},
          .Strings = {{"text", ""}}}},
        {"result",
         {.Required = {"message"},
          .Properties = {"ruleId",
                         "ruleIndex",
                         "rule",
                         "kind",
                         "level",
                         "message",
                         "analysisTarget",
                         "locations",
                         "guid",
                         "correlationGuid",
                         "occurrenceCount",
                         "partialFingerprints",
                         "fingerprints",
                         "stacks",
                         "codeFlows",
                         "graphs",
                         "graphTraversals",
                         "relatedLocations",
                         "suppressions",
                         "baselineState",
                         "rank",
                         "attachments",
                         "hostedViewerUri",
                         "workItemUris",
                         "provenance",
                         "fixes",
                         "taxa",
                         "webRequest",
                         "webResponse",
                         "properties"},
          .Objects = {{"message", "message"}},
          .ArraysOf = {{"locations", "location"}},
          .Strings = {{"ruleId", ""}, {"level", levels}},
          .IntegersAtLeast = {{"ruleIndex", -1}}}},
        {"message",
         {.Required = {"text"},
          .Properties = {"text", "markdown", "id", "arguments", "properties"},
          .Strings = {{"text", ""}}}},
        {"location",
         {.Properties = {"id", "physicalLocation", "logicalLocations", "message", "annotations",
                         "relationships", "properties"},
          .Objects = {{"physicalLocation", "physicalLocation"}}}},
        {"physicalLocation",
         {.Properties = {"address", "artifactLocation", "region", "contextRegion", "properties"},
          .Objects = {{"artifactLocation", "artifactLocation"}, {"region", "region"}}}},
        {"artifactLocation",
         {.Properties = {"uri", "uriBaseId", "index", "description", "properties"},
          .Strings = {{"uri", ""}}}},
        {"region",
         {.Properties = {"startLine", "startColumn", "endLine", "endColumn", "charOffset",
                         "charLength", "byteOffset", "byteLength", "snippet", "message",
                         "sourceLanguage", "properties"},
          .IntegersAtLeast = {{"startLine", 1}, {"startColumn", 1}}}},
        {"invocation",
         {.Required = {"executionSuccessful"},
          .Properties = {"commandLine",
                         "arguments",
                         "responseFiles",
                         "startTimeUtc",
                         "endTimeUtc",
                         "exitCode",
                         "ruleConfigurationOverrides",
                         "notificationConfigurationOverrides",
                         "toolExecutionNotifications",
                         "toolConfigurationNotifications",
                         "exitCodeDescription",
                         "exitSignalName",
                         "exitSignalNumber",
                         "processStartFailureMessage",
                         "executionSuccessful",
                         "machine",
                         "account",
                         "processId",
                         "executableLocation",
                         "workingDirectory",
                         "environmentVariables",
                         "stdin",
                         "stdout",
                         "stderr",
                         "stdoutStderr",
                         "properties"},
          .ArraysOf = {{"toolExecutionNotifications", "notification"}},
          .Booleans = {"executionSuccessful"}}},
        {"notification",
         {.Required = {"message"},
          .Properties = {"locations", "message", "level", "threadId", "timeUtc", "exception",
                         "descriptor", "associatedRule", "properties"},
          .Objects = {{"message", "message"}},
          .Strings = {{"level", levels}}}},
    };
    return schema;
}

// Walks the document and the table together, calling itself for each nested object. Problems are
// collected rather than thrown, each with a path such as "/runs/0/results/0/level", so one run
// shows all of them.
void Validate(const Json& value, const std::string& type, const std::string& where,
              std::vector<std::string>& problems) {
    const SchemaObject& rules = Sarif().at(type);
    // Returns at once, because the checks below need named members.
    if (!value.is_object()) {
        problems.push_back(where + ": not an object");
        return;
    }
    for (const std::string& name : rules.Required)
        if (!value.contains(name))
            problems.push_back(where + ": no \"" + name + "\"");
    for (const auto& [name, item] : value.items()) {
        const std::string at = where + "/" + name;
        if (!rules.Properties.contains(name))
            problems.push_back(at + ": not a property of " + type);
        // Only properties with a known object type are descended into; the value's own type is
        // checked by the call itself.
        if (const auto object = rules.Objects.find(name); object != rules.Objects.end())
            Validate(item, object->second, at, problems);
        // The item's index becomes part of the path, so the third result is found under
        // "/runs/0/results/2".
        if (const auto array = rules.ArraysOf.find(name); array != rules.ArraysOf.end()) {
            if (!item.is_array())
                problems.push_back(at + ": not an array");
            else
                for (std::size_t k = 0; k < item.size(); ++k)
                    Validate(item[k], array->second, at + "/" + std::to_string(k), problems);
        }
        if (const auto text = rules.Strings.find(name); text != rules.Strings.end()) {
            if (!item.is_string()) {
                problems.push_back(at + ": not a string");
            } else if (text->second.rfind("enum:", 0) == 0) {
                // Bars around both the list and the value make only whole words match: "|2.1|" is
                // not found in "|2.1.0|", though "2.1" alone would be.
                const std::string allowed = "|" + text->second.substr(5) + "|";
                if (allowed.find("|" + item.get<std::string>() + "|") == std::string::npos)
                    problems.push_back(at + ": \"" + item.get<std::string>() + "\" not one of " +
                                       text->second.substr(5));
            }
        }
        // The type is tested before the value is read, since get<int>() throws for a string. The
        // minimum itself is allowed: -1 passes for ruleIndex, while 0 fails for startColumn, whose
        // minimum is 1.
        if (const auto number = rules.IntegersAtLeast.find(name);
            number != rules.IntegersAtLeast.end() &&
            (!item.is_number_integer() || item.get<int>() < number->second))
            problems.push_back(at + ": not an integer of at least " +
                               std::to_string(number->second));
        if (rules.Booleans.contains(name) && !item.is_boolean())
            problems.push_back(at + ": not a boolean");
    }
}

// Checks in two steps: first the shape of the whole log against the table, then the link between
// results and rules, which the table cannot express. An empty list means that nothing was found
// wrong.
std::vector<std::string> SarifProblems(const Json& log) {
    std::vector<std::string> problems;
    Validate(log, "sarifLog", "", problems);
    // The second step reads "tool" and "driver" without asking whether they exist. It may do so
    // only after Validate has found both in every run.
    if (!problems.empty())
        return problems;
    // A result's rule index names its rule in the driver's rules.
    for (const Json& run : log["runs"]) {
        const Json& rules = run["tool"]["driver"]["rules"];
        // "results" is not a required property of a run, so a run without it counts as one with an
        // empty array.
        for (const Json& result : run.value("results", Json::array()))
            if (result["ruleId"] != rules.at(result["ruleIndex"].get<std::size_t>())["id"])
                problems.push_back("result " + result.dump() + ": ruleIndex names another rule");
    }
    return problems;
}

// Reads the first run and the first location of each result. The conversions to string and int
// throw if a member has another type.
std::vector<Finding> FromSarif(const Json& log, const std::string& file) {
    std::vector<Finding> found;
    for (const Json& result : log["runs"][0]["results"]) {
        const Json& location = result["locations"][0]["physicalLocation"];
        // The URI can be compared with the plain file name because the names used here hold only
        // letters, hyphens and dots, which need no escaping.
        EXPECT_EQ(location["artifactLocation"]["uri"], file);
        found.push_back({result["ruleId"], location["region"]["startLine"],
                         location["region"]["startColumn"], result["level"]});
    }
    return found;
}

std::vector<Finding> FromJson(const Json& findings, const std::string& file) {
    std::vector<Finding> found;
    EXPECT_TRUE(findings.is_array());
    for (const Json& f : findings) {
        // The seven are file, screen, line, column, severity, rule and message. A member added to
        // the tool's JSON must be added here as well.
        EXPECT_EQ(f.size(), 7u) << f.dump();
        EXPECT_EQ(f["file"], file);
        // Holds because each level in the table has one screen to a line, beginning with the first
        // line.
        EXPECT_EQ(f["screen"], f["line"]);
        EXPECT_TRUE(f["message"].is_string() && !f["message"].get<std::string>().empty());
        found.push_back({f["rule"], f["line"], f["column"], f["severity"]});
    }
    return found;
}

// Adds nothing to its base; it only gives these tests a suite name of their own.
class CheckReportTest : public ToolRunTest {};

TEST_F(CheckReportTest, EachSmallLevelGivesItsFindingsInEveryFormat) {
    for (const LevelCase& c : Cases()) {
        SCOPED_TRACE(c.Name);
        const std::string file = std::string(c.Name) + ".lvl";
        WriteFile(work_ / file, c.Level);
        // The code depends on the findings and not on the format, so one value serves all three
        // runs: 1 for "no-start", which has an error, and 0 for "unreachable", which has only a
        // warning.
        const int code = HasError(c.Findings) ? 1 : 0;

        const ToolResult gcc = Run({"check", file});
        EXPECT_EQ(gcc.Code, code) << gcc.Out;
        EXPECT_EQ(gcc.Err, "");
        EXPECT_EQ(FromGcc(file, gcc.Out), c.Findings) << gcc.Out;
        // Without --format the output is the gcc form, byte for byte.
        EXPECT_EQ(Run({"check", "--format", "gcc", file}).Out, gcc.Out);

        const ToolResult json = Run({"check", "--format", "json", file});
        EXPECT_EQ(json.Code, code);
        EXPECT_EQ(FromJson(Json::parse(json.Out), file), c.Findings) << json.Out;

        // Here the option follows the file name, while the JSON run has it in front: both orders
        // must work.
        const ToolResult sarif = Run({"check", file, "--format", "sarif"});
        EXPECT_EQ(sarif.Code, code);
        const Json log = Json::parse(sarif.Out);
        EXPECT_EQ(SarifProblems(log), std::vector<std::string>{}) << sarif.Out;
        EXPECT_EQ(FromSarif(log, file), c.Findings) << sarif.Out;
        // Findings do not make the invocation unsuccessful. This is true even where the exit code
        // is 1.
        EXPECT_EQ(log["runs"][0]["invocations"][0]["executionSuccessful"], true);
    }
}

TEST_F(CheckReportTest, IgnoredRulesAreNotReportedNorCounted) {
    for (const LevelCase& c : Cases()) {
        // A clean level has no rule to ignore, and an empty list would itself be a usage error.
        if (c.Findings.empty())
            continue;
        SCOPED_TRACE(c.Name);
        const std::string file = std::string(c.Name) + ".lvl";
        WriteFile(work_ / file, c.Level);
        std::string rules;
        // Joins the ids with commas and no blanks, for instance "one-way-link,link-to-empty".
        for (const Finding& f : c.Findings)
            rules += (rules.empty() ? "" : ",") + f.Rule;
        // Given as one list, or one rule per --ignore.
        const ToolResult r = Run({"check", "--ignore", rules, file});
        // An ignored error no longer counts towards the exit code, which is 1 for the same level
        // without the option.
        EXPECT_EQ(r.Code, 0) << r.Out;
        EXPECT_EQ(r.Out, "");
        // The same rules again, now with --ignore repeated for each: the options must add up
        // rather than replace one another.
        std::vector<std::string> args{"check", file};
        for (const Finding& f : c.Findings)
            args.insert(args.end(), {"--ignore", f.Rule});
        EXPECT_EQ(Run(args).Out, "");
    }
    // Ignoring another rule leaves the findings as they were.
    WriteFile(work_ / "no-start.lvl", Lines({"0200c0Wk0Wd0Wk55", kTwo}));
    const ToolResult r = Run({"check", "--ignore", "apostrophe,export-cut", "no-start.lvl"});
    EXPECT_EQ(r.Code, 1);
    EXPECT_EQ(FromGcc("no-start.lvl", r.Out),
              (std::vector<Finding>{{"player-start", 1, 1, "error"}}));
}

TEST_F(CheckReportTest, ListRulesNamesEveryRuleOnceInEachForm) {
    const ToolResult text = Run({"check", "--list-rules"});
    EXPECT_EQ(text.Code, 0);
    const ToolResult json = Run({"check", "--list-rules", "--format", "json"});
    EXPECT_EQ(json.Code, 0);
    const Json rules = Json::parse(json.Out);
    std::set<std::string> ids;
    for (const Json& rule : rules) {
        ids.insert(rule["id"]);
        // The blank after the id makes sure that the id ends there and is not merely the beginning
        // of a longer one.
        EXPECT_NE(text.Out.find(rule["id"].get<std::string>() + " "), std::string::npos);
        EXPECT_TRUE(rule["severity"] == "error" || rule["severity"] == "warning");
    }
    // A new rule in the tool must be added here, and the number of lines below raised with it.
    const std::set<std::string> expected{
        "load-changes",     "export-cut",         "apostrophe",
        "one-way-link",     "player-start",       "door-without-key",
        "key-without-door", "unreachable-screen", "link-to-empty"};
    EXPECT_EQ(ids, expected);
    // One line for each rule and no heading or summary, so nine rules give nine newlines.
    EXPECT_EQ(std::count(text.Out.begin(), text.Out.end(), '\n'), 9);
}

TEST_F(CheckReportTest, BadRulesAndFormatsAreUsageErrors) {
    WriteFile(work_ / "level", Lines({kOne, kTwo}));
    // Args needs at least two entries, because the trace below shows the second one. Error leaves
    // out the "pimo-level: " in front, which is added when comparing.
    struct Case {
        std::vector<std::string> Args;
        std::string Error;
    };
    // A trailing comma leaves an empty name after "apostrophe", which is refused like any unknown
    // rule. The last case shows that --format belongs to check and that asm does not take it.
    for (const Case& c : {
             Case{{"check", "--ignore", "player-starts", "level"},
                  "check: --ignore: no rule \"player-starts\""},
             Case{{"check", "--ignore", "apostrophe,", "level"}, "check: --ignore: no rule \"\""},
             Case{{"check", "--ignore"}, "check: --ignore needs a value"},
             Case{{"check", "--format", "xml", "level"},
                  "check: --format takes gcc, json or sarif, not \"xml\""},
             Case{{"check", "--format", "json", "--format", "gcc", "level"},
                  "check: --format is given twice"},
             Case{{"check", "--list-rules", "level"},
                  "check: --list-rules takes no LEVEL file, not \"level\""},
             Case{{"asm", "level", "--format", "json"}, "asm: unknown option \"--format\""},
         }) {
        SCOPED_TRACE(c.Args[1]);
        const ToolResult r = Run(c.Args);
        // 2 keeps a wrong call apart from a level with errors, which gives 1. Standard output
        // stays empty, so a program reading it never gets half a document.
        EXPECT_EQ(r.Code, 2);
        EXPECT_EQ(r.Out, "");
        EXPECT_NE(r.Err.find("pimo-level: " + c.Error), std::string::npos) << r.Err;
    }
}

// Several files in one call: one JSON array, one SARIF run; a file that cannot
// be read is told on standard error as always and makes the SARIF invocation
// unsuccessful, with the reason as its notification.
TEST_F(CheckReportTest, SeveralFilesAndAMissingOneInOneDocument) {
    // The first file gives one error and the second one warning, so the totals below can be traced
    // to their files.
    WriteFile(work_ / "a.lvl", Cases()[1].Level);
    WriteFile(work_ / "b.lvl", Cases()[5].Level);
    // The missing file stands in the middle, so the finding from b.lvl shows that the tool goes on
    // after it.
    const ToolResult json = Run({"check", "--format", "json", "a.lvl", "missing.lvl", "b.lvl"});
    EXPECT_EQ(json.Code, 1);
    EXPECT_NE(json.Err.find("\"missing.lvl\": No such file or directory"), std::string::npos)
        << json.Err;
    // The missing file counts as a file and as an error: one error from a.lvl and one for the
    // missing file make 2, and the warning is from b.lvl.
    EXPECT_NE(json.Err.find("3 files, 2 errors, 1 warning"), std::string::npos) << json.Err;
    const Json all = Json::parse(json.Out);
    // The unreadable file adds no entry to the array. The test must stop here on another size, as
    // the next lines index both entries.
    ASSERT_EQ(all.size(), 2u) << json.Out;
    EXPECT_EQ(all[0]["file"], "a.lvl");
    EXPECT_EQ(all[1]["file"], "b.lvl");

    const ToolResult sarif = Run({"check", "--format", "sarif", "a.lvl", "missing.lvl", "b.lvl"});
    const Json log = Json::parse(sarif.Out);
    EXPECT_EQ(SarifProblems(log), std::vector<std::string>{}) << sarif.Out;
    EXPECT_EQ(log["runs"][0]["results"].size(), 2u);
    const Json& invocation = log["runs"][0]["invocations"][0];
    EXPECT_EQ(invocation["executionSuccessful"], false);
    // Stops the test before the first notification is read if there is none.
    ASSERT_EQ(invocation["toolExecutionNotifications"].size(), 1u);
    EXPECT_NE(
        invocation["toolExecutionNotifications"][0]["message"]["text"].get<std::string>().find(
            "No such file or directory"),
        std::string::npos);

    // Nothing found: an empty array and a run without results.
    WriteFile(work_ / "clean.lvl", Cases()[0].Level);
    EXPECT_EQ(Json::parse(Run({"check", "--format", "json", "clean.lvl"}).Out), Json::array());
    const Json empty = Json::parse(Run({"check", "--format", "sarif", "clean.lvl"}).Out);
    EXPECT_EQ(SarifProblems(empty), std::vector<std::string>{});
    // The array must be present though empty. The schema check alone would not notice its absence,
    // since a run may leave it out.
    EXPECT_EQ(empty["runs"][0]["results"], Json::array());
}

// The validator itself catches what the schema forbids.
TEST_F(CheckReportTest, TheSarifCheckRefusesWhatTheSchemaDoes) {
    // This level gives one result, which the breaches below need, as several of them edit the
    // first result or the first rule.
    WriteFile(work_ / "a.lvl", Cases()[1].Level);
    const Json good = Json::parse(Run({"check", "--format", "sarif", "a.lvl"}).Out);
    // If the untouched document already had a problem, every breach below would seem to be caught,
    // so the test ends here.
    ASSERT_EQ(SarifProblems(good), std::vector<std::string>{});
    // Each function makes one change to an otherwise valid log. Together they reach the required
    // properties, the listed words, the minimum of a number and the names allowed.
    const std::vector<std::pair<std::string, std::function<void(Json&)>>> breaches{
        {"no version", [](Json& j) { j.erase("version"); }},
        {"another version", [](Json& j) { j["version"] = "2.0.0"; }},
        {"no tool", [](Json& j) { j["runs"][0].erase("tool"); }},
        {"no driver name", [](Json& j) { j["runs"][0]["tool"]["driver"].erase("name"); }},
        {"a rule without id",
         [](Json& j) { j["runs"][0]["tool"]["driver"]["rules"][0].erase("id"); }},
        {"a result without message", [](Json& j) { j["runs"][0]["results"][0].erase("message"); }},
        {"an unknown level", [](Json& j) { j["runs"][0]["results"][0]["level"] = "fatal"; }},
        {"column 0",
         [](Json& j) {
             j["runs"][0]["results"][0]["locations"][0]["physicalLocation"]["region"]
              ["startColumn"] = 0;
         }},
        {"an unknown property", [](Json& j) { j["runs"][0]["results"][0]["screen"] = 1; }},
        {"no executionSuccessful",
         [](Json& j) { j["runs"][0]["invocations"][0].erase("executionSuccessful"); }},
    };
    for (const auto& [name, breach] : breaches) {
        // A fresh copy each time, so that one breach cannot hide behind the one before it.
        Json bad = good;
        breach(bad);
        EXPECT_FALSE(SarifProblems(bad).empty()) << name;
    }
}

} // namespace
} // namespace pimo::test
