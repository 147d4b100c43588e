#pragma once

#include "levelcheck/CheckRules.h"
#include "levelcheck/ScreenCheck.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pimo::tool {

// The forms `pimo-level check` reports in.
enum class ReportFormat {
    Gcc,   // FILE:LINE:COLUMN: error|warning: message [rule], one line each
    Json,  // one array, one object per finding
    Sarif, // SARIF 2.1.0: one run, the rules and one result per finding
};

// The format named on the command line, or nothing for an unknown name.
std::optional<ReportFormat> ReportFormatNamed(std::string_view name);

// The rules named in --ignore values ("a,b", given once or more); throws
// std::invalid_argument naming the first unknown one.
RuleSet RulesNamed(const std::vector<std::string>& lists);

// `check --list-rules`: one line per rule (id, severity, what it finds), or
// the same as a JSON array for the json and sarif formats.
std::string RuleList(ReportFormat format);

// A gcc-style line: FormatFinding's, with the rule's id.
std::string FindingLine(std::string_view fileName, const LevelFinding& finding);

// Writes the findings of one check run as they come, file by file, in one of
// the formats; Finish closes the document (JSON and SARIF) once all are in.
class CheckReport {
  public:
    CheckReport(ReportFormat format, std::ostream& out);
    void Add(const std::string& fileName, const LevelFinding& finding);
    // A file that could not be checked (SARIF keeps it as a notification).
    void Failed(const std::string& message);
    void Finish();

  private:
    ReportFormat format_;
    std::ostream& out_;
    bool first_ = true;
    std::vector<std::string> failures_;
    std::string lastFile_;
    std::string lastShown_;
    std::string line_;
};

} // namespace pimo::tool
