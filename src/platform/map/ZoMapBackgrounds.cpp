/*
 * Keeps the raster background layers of the open setup in one process-wide instance. Choosing a
 * setup loads its layers from QSettings. Every change (add, remove, opacity, move) rewrites the
 * whole array under the setup's key and then emits changed. Each file is read and reprojected once
 * per projection and cached as a shared picture. Pictures hands the map copies carrying each
 * layer's own opacity.
 */
#include "ZoMapBackgrounds.h"

#include "gis/RasterLayer.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QSettings>
#include <QUrl>

#include <algorithm>

namespace {
// Setup paths hold slashes, which settings take for groups.
QString SettingsKey(const QString& setup) {
    // Percent-encoding turns each "/" into "%2F", so a path such as "C:/a/b.set" becomes one key
    // under "backgroundMaps" instead of nested groups.
    return "backgroundMaps/" + QString::fromLatin1(QUrl::toPercentEncoding(setup));
}
} // namespace

CZoMapBackgrounds& CZoMapBackgrounds::Instance() {
    static CZoMapBackgrounds instance;
    return instance;
}

void CZoMapBackgrounds::SetSetup(const QString& setupPath) {
    m_setup = setupPath;
    // Cleared first, so an empty path (a new setup) shows no layers.
    m_layers.clear();
    if (!m_setup.isEmpty()) {
        QSettings settings;
        const int n = settings.beginReadArray(SettingsKey(m_setup));
        for (int i = 0; i < n; ++i) {
            settings.setArrayIndex(i);
            Layer layer;
            layer.file = settings.value("file").toString();
            // A missing opacity reads as 1 and an out-of-range one is clamped to 0 to 1; entries
            // without a file are skipped, and the rest still load.
            layer.opacity = std::clamp(settings.value("opacity", 1.0).toDouble(), 0.0, 1.0);
            if (!layer.file.isEmpty())
                m_layers.push_back(layer);
        }
        settings.endArray();
    }
    emit changed();
}

void CZoMapBackgrounds::SetupSavedAs(const QString& setupPath) {
    // The same path needs nothing; a new one gets the layers written under its key, and the entry
    // under the old path is left as it was.
    if (setupPath == m_setup)
        return;
    m_setup = setupPath;
    Store();
}

void CZoMapBackgrounds::Store() const {
    if (m_setup.isEmpty())
        return;
    QSettings settings;
    // The old array is removed before writing, so a shorter list leaves no stale entries behind
    // and an empty list leaves the key absent.
    settings.remove(SettingsKey(m_setup));
    if (m_layers.empty())
        return;
    settings.beginWriteArray(SettingsKey(m_setup), static_cast<int>(m_layers.size()));
    for (size_t i = 0; i < m_layers.size(); ++i) {
        settings.setArrayIndex(static_cast<int>(i));
        settings.setValue("file", m_layers[i].file);
        settings.setValue("opacity", m_layers[i].opacity);
    }
    settings.endArray();
}

bool CZoMapBackgrounds::Add(const QString& file, const std::string& projection, QString* error) {
    const QString absolute = QFileInfo(file).absoluteFilePath();
    // The picture is read (and cached) before anything is stored, so a file that cannot be read
    // never becomes a layer.
    if (!Picture(absolute, projection, error))
        return false;
    m_layers.push_back({absolute, 1.0});
    Store();
    emit changed();
    return true;
}

void CZoMapBackgrounds::Remove(int index) {
    if (index < 0 || index >= static_cast<int>(m_layers.size()))
        return;
    m_layers.erase(m_layers.begin() + index);
    Store();
    emit changed();
}

void CZoMapBackgrounds::SetOpacity(int index, double opacity) {
    if (index < 0 || index >= static_cast<int>(m_layers.size()))
        return;
    m_layers[static_cast<size_t>(index)].opacity = std::clamp(opacity, 0.0, 1.0);
    Store();
    emit changed();
}

void CZoMapBackgrounds::Move(int index, int direction) {
    // A positive direction swaps with the next layer and any other value with the previous; at
    // either end (index 0 moving down, the last moving up) nothing happens.
    const int other = index + (direction > 0 ? 1 : -1);
    const int n = static_cast<int>(m_layers.size());
    if (index < 0 || index >= n || other < 0 || other >= n)
        return;
    std::swap(m_layers[static_cast<size_t>(index)], m_layers[static_cast<size_t>(other)]);
    Store();
    emit changed();
}

std::shared_ptr<const CZoMapBackground> CZoMapBackgrounds::Picture(const QString& file, const std::string& projection,
                                                                   QString* error) {
    // The file and the projection together form the key: one file shown in two projections is two
    // cache entries.
    const auto key = std::make_pair(file, projection);
    if (auto it = m_cache.find(key); it != m_cache.end())
        return it->second;
    // A large raster takes a moment to reproject.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    gis::RasterPicture raster;
    std::string why;
    // m_side bounds the longer side of the picture, which is why SetPictureSide empties the cache.
    const bool read = gis::ReadRasterPicture(file.toStdString(), projection, m_side, raster, &why);
    QGuiApplication::restoreOverrideCursor();
    if (!read) {
        if (error)
            *error = QString::fromStdString(why);
        return nullptr;
    }
    auto picture = std::make_shared<CZoMapBackground>();
    picture->name = QFileInfo(file).fileName();
    // The image owns a copy; the raster's buffer goes with this function.
    picture->image = QImage(reinterpret_cast<const uchar*>(raster.argb.data()), raster.width, raster.height,
                            raster.width * 4, QImage::Format_ARGB32_Premultiplied)
                         .copy();
    picture->world = QRectF(QPointF(raster.xMin, raster.yMin), QPointF(raster.xMax, raster.yMax));
    picture->file = file;
    picture->cell = raster.cell;
    // Only successful reads are cached, so a file that failed is tried again on the next call.
    m_cache[key] = picture;
    return picture;
}

std::vector<CZoMapBackground> CZoMapBackgrounds::Pictures(const std::string& projection, QStringList* errors) {
    std::vector<CZoMapBackground> pictures;
    for (const Layer& layer : m_layers) {
        QString error;
        const auto picture = Picture(layer.file, projection, &error);
        if (!picture) {
            if (errors)
                *errors << QStringLiteral("%1: %2").arg(QFileInfo(layer.file).fileName(), error);
            continue;
        }
        CZoMapBackground b = *picture; // the image is shared, not copied
        // The opacity comes from the layer, not from the cached picture, so one picture serves any
        // opacity the layer is given.
        b.opacity = layer.opacity;
        pictures.push_back(std::move(b));
    }
    return pictures;
}
