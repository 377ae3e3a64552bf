// "New ..." and "Edit ..." beside a value read from a time series: the time-series table with
// one column per item the section asks for (its selector's requests), the file written where
// the user chooses, and the section's own test of the file once the value names it.
#pragma once

#include "datafile/ZoFileSelector.h"
#include "plot/ZoSeriesTableDlg.h"

#include <string>
#include <vector>

class CZoSEKivBase;
class QWidget;

// The table's columns for a selector's requests: each request's description, its first unit
// type and that quantity's base unit (the table shows the user's unit of it).
std::vector<datafile::Item> ZoSeriesItems(const CZoFileSelector& selector);

// The range a node's declaration gives one of its keywords; empty where it gives none.
std::string ZoDeclaredRange(CZoSEKivBase* node, const char* keyword);
// Values of column k held against ranges[k] ("" or a column beyond them: any value).
CZoSeriesTableDlg::Check ZoRangeCheck(std::vector<std::string> ranges);

// "New ...": the table for the selector's requests; on OK the file is written where the user
// chooses (starting in the selector's base folder). Returns the name to store (relative when
// it lies in the base folder or below), empty when nothing was written.
CString ZoNewSeriesFile(const CZoFileSelector& selector, QWidget* parent,
                        const CZoSeriesTableDlg::Check& check = {});
// "Edit ...": the named file in the table, written again in place on OK; false when nothing
// was written.
bool ZoEditSeriesFile(const CZoFileSelector& selector, const CString& fileName, QWidget* parent,
                      const CZoSeriesTableDlg::Check& check = {});

// After the value names a file just written: the selector's test of it (its kind, items and
// unit types, and the simulation period it must cover), its reason shown when it fails.
bool ZoCheckNamedSeries(const CZoFileSelector& selector, const CString& fileName,
                        const std::vector<int>& items, QWidget* parent);
