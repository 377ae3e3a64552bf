// What the commands on setups share: opening with reading's messages, validating, and the
// checks and writing of a save.
#pragma once

#include "host/SetupDocument.h"
#include "paramfile/ParamFile.h"

#include <cstddef>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace cli {

// A file that cannot be read, or has a syntax error, on standard error.
void ReportOpenError(const paramfile::Diagnostic& error);
// Reading's warnings on standard error, "warning: FILE:LINE:COLUMN: message".
void PrintWarnings(const std::vector<paramfile::Diagnostic>& warnings);

// Opens a setup, reporting failure and warnings as above; null on failure.
std::unique_ptr<CSetupDocument> OpenOrReport(const std::string& path,
                                             std::size_t* warnings = nullptr);

// --json: reading's error and warnings as messages for the one document on standard output.
struct JsonOpen {
    std::unique_ptr<CSetupDocument> doc;
    std::vector<std::string> messages;
};
JsonOpen OpenForJson(const std::string& path);

// Validates and lists every message as "PATH: message"; whether the setup is valid, reading's
// warnings counting against it.
bool ValidateAndList(CSetupDocument& doc, std::ostream& out, std::size_t warnings);

// True, with the message, when saving to target would drop content that reading reported;
// standard output ("-") and force are never refused.
bool RefuseToDrop(const CSetupDocument& doc, const std::string& target, bool force);

// Saves to the file, or prints the text for "-"; false, with the message, on failure. A
// read-only file is replaced only with force.
bool WriteOut(CSetupDocument& doc, const std::string& output, bool force = false);

// Setup text without its comments: '#' outside quotes to the end of the line, and lines
// that held nothing else.
std::string WithoutComments(const std::string& text);

}  // namespace cli
