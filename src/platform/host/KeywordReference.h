// The reference of every keyword a setup may hold, from the declarations of the host's
// sections and the module's.
#pragma once

#include "setupeditor/Keywords.h"

#include <string_view>
#include <vector>

class CZoSEKivBase;

// Every keyword once, in the order a setup writes them.
const std::vector<KeywordEntry>& KeywordReference();
// True on the thread that is building the reference (from a sample setup it loads).
bool KeywordReferenceBeingBuilt();

// The declarations of node and everything below it; path is the section node writes into.
void DescribeTree(CZoSEKivBase* node, const std::string& outer, KeywordSink& sink);

// Whether keyword, written in the section at sectionPath ("MUD_TRANSPORT_MODULE/DREDGING/
// DREDGER_2"), is declared. A path that does not start at a top-level section of the
// reference is a node written on its own (a section shown as text, a copy to undo): it is
// matched against the ends of the declared paths.
bool IsDeclaredKeyword(std::string_view sectionPath, std::string_view keyword);

// From now on every keyword the model writes is checked; report is called with the path
// and keyword ("A/B_%d/x") of each one not declared. Null stops the checks.
void CheckKeywordsWritten(void (*report)(const std::string& undeclared));
