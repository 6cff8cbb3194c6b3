// A multi-line edit box that keeps its text exactly: lines end in CR LF, and
// nothing the text holds (a lone CR or LF, NUL, a paragraph separator) is
// changed on its way in or out. Very long lines are held in pieces so that
// showing megabytes does not lay out one giant paragraph.
#pragma once

#include <QPlainTextEdit>
#include <QStringView>
#include <string>
#include <vector>

namespace plat {

class DisplayBuilder;

class Memo : public QPlainTextEdit {
    Q_OBJECT
  public:
    // Lines longer than this are shown in pieces of this many characters,
    // each starting on a new screen line; their text stays one line.
    static constexpr int kPieceLength = 16384;

    explicit Memo(QWidget* parent = nullptr);

    // The whole text, lines separated by CR LF, no line break added at the end.
    QString Text() const;
    // Replaces the whole text; CR LF separates lines, everything else is kept.
    void SetText(QStringView text);
    // Replaces the text by the lines (UTF-8), each followed by CR LF.
    void SetLines(const std::vector<std::string>& lines);

  protected:
    QMimeData* createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData* source) override;

  private:
    void Show(DisplayBuilder& builder);
    // The text between two document positions, with `lineBreak` between lines.
    QString Extract(int from, int to, QStringView lineBreak) const;
};

}  // namespace plat
