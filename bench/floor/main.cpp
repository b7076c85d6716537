// The floor as a process, for the whole-process start-up benchmark: shows the scene of a host's
// report (or of sceneToJson) with the skin's pictures and exits once its window has been painted.
//   tallyboard-floor SCENE.json PICTURES_FOLDER
//   tallyboard-floor --scene-of REPORT.json SCENE.json   (the scene alone, a small file to read)
#include "FloorWindow.h"

#include <QApplication>
#include <QFile>
#include <QJsonDocument>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <optional>

namespace {

// Ends the program after the window's first paint, once its children have been painted in the
// same pass.
class QuitAfterFirstPaint : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_painted = false;
};

std::optional<QJsonObject> readJson(const char* path)
{
    QFile file(QString::fromLocal8Bit(path));
    QJsonParseError error;
    const QJsonDocument document =
        QJsonDocument::fromJson(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray(), &error);
    if (!document.isObject()) {
        std::fprintf(stderr, "tallyboard-floor: %s: no scene (%s)\n", path,
                     qPrintable(file.isOpen() ? error.errorString() : file.errorString()));
        return std::nullopt;
    }
    return document.object();
}

int writeScene(const char* reportPath, const char* scenePath)
{
    const std::optional<QJsonObject> report = readJson(reportPath);
    QFile scene(QString::fromLocal8Bit(scenePath));
    if (!report)
        return 2;
    const QByteArray json =
        QJsonDocument(tallyboard::floor::sceneToJson(tallyboard::floor::sceneFromReport(*report))).toJson();
    if (!scene.open(QIODevice::WriteOnly | QIODevice::Truncate) || scene.write(json) != json.size() ||
        !scene.flush()) {
        std::fprintf(stderr, "tallyboard-floor: %s: %s\n", scenePath, qPrintable(scene.errorString()));
        return 2;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--scene-of") == 0)
        return writeScene(argv[2], argv[3]);
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: tallyboard-floor SCENE.json PICTURES_FOLDER\n"
                             "       tallyboard-floor --scene-of REPORT.json SCENE.json\n");
        return 2;
    }
    const std::optional<QJsonObject> scene = readJson(argv[1]);
    if (!scene)
        return 2;
    tallyboard::floor::FloorWindow window(tallyboard::floor::sceneFromReport(*scene), QString::fromLocal8Bit(argv[2]));
    QuitAfterFirstPaint quit;
    window.installEventFilter(&quit);
    window.show();
    return app.exec();
}
