// File > Export Map ... and --export-map: the map on show as a figure for a report.
#pragma once

#include "map/ZoMapFigure.h"

class CZoMapView;
class QWidget;

// The map of a page: the one on show (a sheet's current tab), else the first; null for none.
CZoMapView* MapOfPage(QWidget* page);
// Asks for the file and the size, then writes the figure; says why when it cannot.
void ExportMapOfPage(QWidget* parent, QWidget* page);
