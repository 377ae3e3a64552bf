// The figures of a setup's report, drawn without showing anything: the map (mesh, open
// boundaries, sources, output geometry and dredger tracks, with legend, scale bar and north
// arrow) and one plot per time-series file (at most kReportSeriesFigures). The editor's
// File > Export Report ... puts them in the report; `mudsetup report`, which draws nothing
// itself, asks `mudsetup-editor --report-figures DIR SETUP` for them.
#pragma once

#include "host/SetupReport.h"

#include <string>
#include <vector>

class CSetupDocument;
class QWidget;

// The map and a plot of each of series (of total, ReportTimeSeries) as PNG; *note: what
// could not be drawn, and the time series left unplotted.
std::vector<SetupReportFigure> MakeReportFigures(CSetupDocument& doc, const std::vector<SetupReportSeries>& series,
                                                 std::size_t total, std::string* note);

// The figures as files in folder (which exists) with an index "index.txt": one line per
// figure "figure<TAB>FILE<TAB>caption", and "note<TAB>text". The series to plot come from
// "series.txt" in folder when it is there ("total<TAB>N", then "series<TAB>FILE<TAB>PATH<TAB>
// caption" each), so that a caller that has listed the setup spares the editor listing it
// again; else from ReportTimeSeries. False with the reason.
bool WriteReportFigures(CSetupDocument& doc, const std::string& folder, std::string* error);

// File > Export Report ...: asks for the file (.html or .md) and writes the report there.
void ExportReport(QWidget* parent, CSetupDocument& doc);
