// The report's figures: File > Export Report ... in the editor, and `mudsetup report` with the
// editor beside it, as HTML with inline images and as Markdown with image files beside it.
#include "support/EditorTestSupport.h"
#include "widgets/ZoPrompts.h"

#include <QAction>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// The size a PNG's header states, after its signature; invalid when the bytes are no PNG
// or do not decode to that size.
QSize PngSize(const QByteArray& png) {
    // The 8-byte signature comes first, then the IHDR chunk's type at offset 12. Its width and
    // height follow at offsets 16 and 20, so fewer than 24 bytes cannot hold both.
    if (!png.startsWith("\x89PNG\r\n\x1a\n") || png.size() < 24 || png.mid(12, 4) != "IHDR")
        return {};
    // This reads four bytes as a big-endian int: 00 00 05 78 gives 1400.
    const auto be = [&](int at) {
        return int(uchar(png[at])) << 24 | int(uchar(png[at + 1])) << 16 | int(uchar(png[at + 2])) << 8 |
               int(uchar(png[at + 3]));
    };
    const QSize stated(be(16), be(20));
    QImage image;
    // The stated size counts only when the whole PNG decodes to it, so a truncated or corrupt body
    // gives an invalid size.
    return image.loadFromData(png, "PNG") && image.size() == stated ? stated : QSize();
}

QByteArray Read(const QString& path) {
    QFile f(path);
    // A missing or unreadable file reads as empty, which then fails PngSize or yields no figures.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

std::vector<QByteArray> InlineImages(const QString& html) {
    std::vector<QByteArray> images;
    // This captures the base64 payload of each inline PNG source, in document order.
    static const QRegularExpression uri(QStringLiteral("src=\"data:image/png;base64,([A-Za-z0-9+/=]*)\""));
    for (auto it = uri.globalMatch(html); it.hasNext();)
        images.push_back(QByteArray::fromBase64(it.next().captured(1).toLatin1()));
    return images;
}

// The map and the three time-series files of the example.
constexpr size_t kExampleFigures = 4;

class ReportUiTest : public uitest::EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        m_setup = CopyOfExample();
        // The sink collects every message so Export can require none; the previous sink is
        // restored in TearDown.
        m_sink = ZoSetMessageSink([this](QWidget*, const QString& text) { m_messages << text; });
    }
    void TearDown() override {
        ZoSetOpenFileHook({});
        ZoSetMessageSink(m_sink);
        EditorFixture::TearDown();
    }
    void Export(const QString& name) {
        // The file dialog is answered with the given name in the temporary directory, so no dialog
        // blocks the trigger.
        ZoSetOpenFileHook([&](QWidget*, const QString&, const QString&, const QString&) { return m_dir.filePath(name); });
        QAction* action = m_window->findChild<QAction*>("exportReport");
        ASSERT_NE(action, nullptr);
        action->trigger();
        EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("\n").toStdString();
    }
    QString m_setup;
    QStringList m_messages;
    ZoMessageSink m_sink;
};

TEST_F(ReportUiTest, ExportReportWritesHtmlWithInlineFiguresOrMarkdownWithFiguresBesideIt) {
    ASSERT_TRUE(m_window->OpenFile(m_setup));
    Export("chapter.html");
    const QString html = QString::fromUtf8(Read(m_dir.filePath("chapter.html")));
    EXPECT_TRUE(html.startsWith("<!DOCTYPE html>"));
    const std::vector<QByteArray> images = InlineImages(html);
    ASSERT_EQ(images.size(), kExampleFigures);
    // The first figure is the map, drawn at 1400 by 950.
    EXPECT_EQ(PngSize(images[0]), QSize(1400, 950));
    for (const QByteArray& png : images)
        EXPECT_TRUE(PngSize(png).isValid());

    Export("chapter.md");
    const QString md = QString::fromUtf8(Read(m_dir.filePath("chapter.md")));
    // The Markdown links each figure as a PNG in chapter_figures, relative to the exported file.
    static const QRegularExpression figure(QStringLiteral("!\\[[^\\]]*\\]\\((chapter_figures/[^)]+\\.png)\\)"));
    int files = 0;
    for (auto it = figure.globalMatch(md); it.hasNext(); ++files) {
        const QString file = m_dir.filePath(it.next().captured(1));
        EXPECT_TRUE(PngSize(Read(file)).isValid()) << file.toStdString();
    }
    EXPECT_EQ(files, int(kExampleFigures));
    // No figure is embedded inline in the Markdown.
    EXPECT_FALSE(md.contains("base64"));
}

TEST_F(ReportUiTest, TheCommandLineHasTheEditorBesideItDrawTheFigures) {
    QProcess p;
    p.setWorkingDirectory(m_dir.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Without the display variables the command runs with no display, yet must still draw its
    // figures. The configuration is kept in the temporary directory.
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.insert("XDG_CONFIG_HOME", m_dir.filePath("config"));
    p.setProcessEnvironment(env);
    p.start(MUDSETUP_EXE, {"report", m_setup, "-o", "cli.html"});
    // This waits up to two minutes for the report.
    ASSERT_TRUE(p.waitForFinished(120000));
    const QString err = QString::fromUtf8(p.readAllStandardError());
    ASSERT_EQ(p.exitCode(), 0) << err.toStdString();
    EXPECT_FALSE(err.contains("no figures")) << err.toStdString();
    const std::vector<QByteArray> images = InlineImages(QString::fromUtf8(Read(m_dir.filePath("cli.html"))));
    ASSERT_EQ(images.size(), kExampleFigures);
    for (const QByteArray& png : images)
        EXPECT_TRUE(PngSize(png).isValid());
}

}  // namespace
