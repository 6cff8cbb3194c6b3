// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// Stands in for a file manager in the drop test: a small window from which
// a press of the mouse drags the file named on the command line, over the
// X server's own drag-and-drop protocol, to whatever window it is let go on.
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace {

class Source : public QWidget {
  public:
    explicit Source(QString path) : path_(std::move(path)) {
        setWindowTitle(QStringLiteral("drag source"));
        resize(160, 100);
    }

  protected:
    void mousePressEvent(QMouseEvent*) override {
        auto* data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(path_)});
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        // The title tells the test how far the drag is: under way (the
        // first turn of the drag's own loop), then taken by a window that
        // would accept the drop, and over.
        QTimer::singleShot(0, this, [this] { setWindowTitle(QStringLiteral("drag source: dragging")); });
        connect(drag, &QDrag::actionChanged, this, [this](Qt::DropAction action) {
            if (action != Qt::IgnoreAction) setWindowTitle(QStringLiteral("drag source: accepted"));
        });
        drag->exec(Qt::CopyAction);
        // Ready for the next drag.
        setWindowTitle(QStringLiteral("drag source"));
    }

  private:
    QString path_;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Source source(QApplication::arguments().value(1));
    source.move(0, 0);
    source.show();
    return QApplication::exec();
}
