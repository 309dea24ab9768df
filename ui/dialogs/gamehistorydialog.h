// SPDX-License-Identifier: MIT
// The "Game History" window: the last games, newest first, one at a time.
#pragma once

#include "machine/gamerecord.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;

// Object names for findChild: reelWindow (QLabel), figures (QLabel), previousButton,
// nextButton, closeButton, position (QLabel).
class GameHistoryDialog : public QDialog
{
    Q_OBJECT
public:
    // A game's reel window drawn at `ratio` device pixels to a logical one.
    using WindowPicture = std::function<QImage(const GameRecord &, qreal ratio)>;

    // records are oldest first, as stored; picture draws a game's reel window.
    GameHistoryDialog(WindowPicture picture, QWidget *parent = nullptr);

    // Shows these games, the newest first.
    void setRecords(const QList<GameRecord> &records);
    int shownIndex() const { return m_index; } // 0 is the newest
    void showPrevious();                       // an older game
    void showNext();                           // a newer game

    // The figures of a game as the window lists them.
    static QString figures(const GameRecord &record);
    // A colour or suit as the history stores it ("red", "clubs"), in the player's language.
    static QString storedWord(const QString &word);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showRecord();
    void showPicture();

    WindowPicture m_picture;
    QList<GameRecord> m_newestFirst;
    int m_index = 0;
    QLabel *m_window;
    QLabel *m_figures;
    QLabel *m_position;
    QPushButton *m_previous;
    QPushButton *m_next;
};
