// The background maps of the open setup: raster files beneath the mesh on every map, each
// with an opacity, the first drawn lowest. The editor remembers them per setup in its own
// settings (keyed by the setup's path), never in the setup file, which the engine reads.
// Pictures are made once per file and projection and shared by the maps.
#pragma once

#include "ZoMapView.h"

#include <QObject>
#include <QString>

#include <map>
#include <memory>
#include <utility>
#include <vector>

class CZoMapBackgrounds : public QObject {
    Q_OBJECT
public:
    struct Layer {
        QString file; // absolute
        double opacity = 1;
    };

    static CZoMapBackgrounds& Instance();

    // The setup whose layers are shown (empty for a new setup, which remembers nothing);
    // its layers are read from the settings.
    void SetSetup(const QString& setupPath);
    // The layers go with a setup saved under a new name.
    void SetupSavedAs(const QString& setupPath);
    const QString& Setup() const { return m_setup; }

    const std::vector<Layer>& Layers() const { return m_layers; }
    // Reads the file into the projection first; false, and nothing added, when it cannot be
    // read, with the reason.
    bool Add(const QString& file, const std::string& projection, QString* error);
    void Remove(int index);
    void SetOpacity(int index, double opacity);
    // One step up (towards the mesh) or down.
    void Move(int index, int direction);

    // The layers as the map draws them in the projection; files that cannot be read (any
    // more) are left out, with their reasons in errors.
    std::vector<CZoMapBackground> Pictures(const std::string& projection, QStringList* errors = nullptr);
    // Pictures at most this many pixels on their longer side (tests make small ones).
    void SetPictureSide(int side) {
        m_side = side;
        m_cache.clear();
    }

signals:
    void changed();

private:
    void Store() const;
    std::shared_ptr<const CZoMapBackground> Picture(const QString& file, const std::string& projection,
                                                    QString* error);

    QString m_setup;
    std::vector<Layer> m_layers;
    int m_side = 4096;
    std::map<std::pair<QString, std::string>, std::shared_ptr<const CZoMapBackground>> m_cache;
};
