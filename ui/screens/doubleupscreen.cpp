// SPDX-License-Identifier: MIT
#include "ui/screens/doubleupscreen.h"

#include "rules/captionnumber.h"
#include "rules/cardgamble.h"
#include "rules/soundrequest.h"
#include "ui/art/artwork.h"
#include "ui/screens/gamenarrator.h"
#include "ui/stage/stageaccess.h"
#include "ui/stage/stageitems.h"
#include "ui/stage/stageview.h"

#include <QColor>
#include <QFont>

#include <algorithm>
#include <cmath>

namespace {
// The form stands at (-11, -5) on the screen; its controls are laid out from its own corner.
constexpr qreal FormLeft = -11;
// The add helpers add both offsets to the coordinates they are given, so the numbers in buildScene
// are form coordinates. The card back at (344, 195) lands at (333, 190) in the scene. Anything
// placed without the helpers has to add the offsets itself.
constexpr qreal FormTop = -5;

const QColor WinColour(0xff, 0xc0, 0x80); // orange

// Guess buttons in the order of m_choices: colours first, then suits by suit code.
enum Choice { ChoiceRed, ChoiceBlack, ChoiceSpade, ChoiceClub, ChoiceHeart, ChoiceDiamond };

// Left edges of the history slots in form coordinates. They step by 40 up to 639 and then by 41
// and 38, so the row cannot be computed from one spacing. The slots are 29 wide, which leaves a
// gap between neighbours.
constexpr int PreviousCardLeft[10] = {359, 399, 439, 479, 519, 559, 599, 639, 680, 718};

const QString DingSound = QStringLiteral("DU-Ding.wav");
const QString ClonkSound = QStringLiteral("DU-Clonk.wav");
} // namespace

// The gamble is only read and listened to; guesses and taking the win go out through choices. The
// gamble's signals drive the card from guess to end, so no timer here measures the pause before an
// outcome. The two timers set up below only drive flashing text, and constructing the screen
// starts neither of them.
DoubleUpScreen::DoubleUpScreen(const DoubleUpGamble &gamble, DoubleUpChoices &choices, StageView &view,
                               const Artwork &art, SoundRequest *sound, QObject *parent)
    : QObject(parent)
    , m_gamble(gamble)
    , m_chooser(choices)
    , m_view(view)
    , m_art(art)
    , m_sound(sound)
{
    setObjectName(QStringLiteral("DoubleUpScreen"));
    buildScene();

    m_suitColourFlash.setObjectName(QStringLiteral("suitColourFlash"));
    // Each prize stays up for one second, so the colour and suit prizes come round every two
    // seconds.
    m_suitColourFlash.setInterval(1000);
    m_winFlash.setObjectName(QStringLiteral("winFlash"));
    m_winFlash.setInterval(300);

    connect(&m_suitColourFlash, &QTimer::timeout, this, &DoubleUpScreen::suitColourFlashTick);
    connect(&m_winFlash, &QTimer::timeout, this, &DoubleUpScreen::winFlashTick);
    connect(&m_gamble, &DoubleUpGamble::guessed, this, &DoubleUpScreen::revealCard);
    connect(&m_gamble, &DoubleUpGamble::revealed, this, &DoubleUpScreen::showOutcome);
    connect(&m_gamble, &DoubleUpGamble::readyForChoice, this, &DoubleUpScreen::turnCardBack);
    connect(&m_gamble, &DoubleUpGamble::ended, this, &DoubleUpScreen::gambleEnded);
}

// A scene takes itself out of its views when it goes, so the view needs no help here.
DoubleUpScreen::~DoubleUpScreen() = default;

// Coordinates are the form's own. The scene owns the label once it is added, so the returned
// pointer is for use only and must not be deleted. White on black is the starting look; callers
// change colour or stacking afterwards.
TextLabel *DoubleUpScreen::addLabel(const QString &name, const QString &text, const QFont &font, qreal left, qreal top,
                                    qreal width, qreal height, Qt::Alignment alignment)
{
    auto *label = new TextLabel;
    label->setObjectName(name);
    label->setFont(font);
    label->setColour(Qt::white);
    label->setBackground(Qt::black);
    label->setAlignment(alignment);
    label->setGeometry(QRectF(FormLeft + left, FormTop + top, width, height));
    label->setText(text);
    m_scene.addItem(label);
    return label;
}

PictureButton *DoubleUpScreen::addButton(const QString &name, const QString &picture, qreal left, qreal top,
                                         qreal width, qreal height)
{
    auto *button = new PictureButton;
    button->setObjectName(name);
    button->setDeviceSource(m_art.deviceSource());
    button->setPicture(m_art.pixmap(picture));
    button->setSize(QSizeF(width, height));
    button->setPos(FormLeft + left, FormTop + top);
    m_scene.addItem(button);
    return button;
}

ImageItem *DoubleUpScreen::addImage(const QString &name, const QString &picture, qreal left, qreal top, qreal width,
                                    qreal height)
{
    auto *image = new ImageItem;
    image->setObjectName(name);
    image->setDeviceSource(m_art.deviceSource());
    // The history slots are made without a picture; redrawHistory gives them one when there is a
    // card to show.
    if (!picture.isEmpty())
        image->setPicture(m_art.pixmap(picture));
    image->setStretchSize(QSizeF(width, height));
    image->setPos(FormLeft + left, FormTop + top);
    m_scene.addItem(image);
    return image;
}

void DoubleUpScreen::buildScene()
{
    // Loaded once and indexed by suit code, so redrawing the history only picks from these four.
    for (int card = 0; card < 4; ++card)
        m_suitPictures[card] = m_art.pixmap(QStringLiteral("suit-") + CardGamble::suitName(card));

    m_scene.setSceneRect(0, 0, 800, 600);
    m_scene.setBackgroundBrush(Qt::black);

    const QFont caption = GameFont::sans(15.75);
    const QFont amount = GameFont::sans(24);

    TextLabel *chooseTitle = addLabel(QStringLiteral("chooseTitle"), tr("Choose a SUIT, RED/BLACK or TAKE WIN"),
                                      caption, 205, 26, 417, 25, Qt::AlignLeft);

    // The strip lies behind the history row and its heading.
    ImageItem *strip = addImage(QStringLiteral("historyStrip"), QStringLiteral("history-strip"), 30, 113, 758, 24);
    strip->setZValue(-1);
    m_previousCardsTitle = addLabel(QStringLiteral("previousCardsTitle"), tr("Previous Cards"), caption, 164, 113, 153,
                                    25, Qt::AlignHCenter);
    for (int i = 0; i < 10; ++i) {
        m_previousCards[i] =
            addImage(QStringLiteral("previousCard%1").arg(i), QString(), PreviousCardLeft[i], 113, 29, 29);
        m_previousCards[i]->setVisible(false);
    }

    // The back and the four faces share one rectangle. showCard and hideCard swap their
    // visibility, so one of the five is up at a time.
    m_backCard = addImage(QStringLiteral("backCard"), QStringLiteral("card-back"), 344, 195, 141, 200);
    const QString faceNames[4] = {QStringLiteral("spadeCard"), QStringLiteral("clubCard"), QStringLiteral("heartCard"),
                                  QStringLiteral("diamondCard")};
    for (int card = 0; card < 4; ++card) {
        m_faces[card] =
            addImage(faceNames[card], QStringLiteral("card-") + CardGamble::suitName(card), 344, 195, 141, 200);
        m_faces[card]->setVisible(false);
    }

    TextLabel *gambleTitle =
        addLabel(QStringLiteral("gamble"), tr("Gamble Amount"), caption, 90, 263, 153, 25, Qt::AlignLeft);
    m_amountBet = addLabel(QStringLiteral("amountBet"), CaptionNumber::text(qint64(m_gamble.amount())), amount, 98, 320,
                           129, 33, Qt::AlignHCenter);
    addLabel(QStringLiteral("gambleToWinTitle"), tr("Gamble to Win"), caption, 601, 264, 145, 25, Qt::AlignLeft);
    // This heading and the suit heading lie almost on top of each other, so they must not be
    // visible together. showPrize turns one on as it turns the other off.
    m_redBlackTitle =
        addLabel(QStringLiteral("redBlackTitle"), tr("Red/Black"), caption, 598, 288, 145, 25, Qt::AlignHCenter);
    m_suitTitle = addLabel(QStringLiteral("suitTitle"), tr("Suit"), caption, 605, 289, 129, 25, Qt::AlignHCenter);
    // The text is a placeholder; show() has showPrize write the real prize before the scene goes
    // into the view.
    m_prizeFlash =
        addLabel(QStringLiteral("prizeFlash"), QStringLiteral("10"), amount, 604, 320, 129, 33, Qt::AlignHCenter);

    // Over the card, so the flash shows across it. The words are a little wider than the box
    // in this font, so the label sizes itself about the box's centre rather than wrap "WIN!!!" away.
    m_youWin = addLabel(QStringLiteral("youWin"), tr("YOU WIN!!!"), GameFont::sans(26.25, true), 320, 275, 185, 41,
                        Qt::AlignHCenter);
    m_youWin->setAutoSize(true);
    m_youWin->setColour(WinColour);
    m_youWin->setZValue(1);
    m_youWin->setVisible(false);
    // Above the choices' heading, where it cannot hide a card or a figure.
    m_storeProblem =
        addLabel(QStringLiteral("storeProblem"), QString(), GameFont::sans(10.5), 20, 5, 760, 20, Qt::AlignHCenter);
    m_storeProblem->setColour(QColor(255, 96, 96));
    m_storeProblem->setVisible(false);

    // The array index comes from Choice, not from the order of these lines. Hearts and diamonds
    // stand under red on the left, spades and clubs under black on the right.
    m_choices[ChoiceRed] = addButton(QStringLiteral("red"), QStringLiteral("guess-red"), 92, 456, 142, 35);
    m_choices[ChoiceBlack] = addButton(QStringLiteral("black"), QStringLiteral("guess-black"), 600, 456, 142, 33);
    m_choices[ChoiceHeart] = addButton(QStringLiteral("heart"), QStringLiteral("guess-heart"), 92, 520, 63, 33);
    m_choices[ChoiceDiamond] = addButton(QStringLiteral("diamond"), QStringLiteral("guess-diamond"), 174, 520, 63, 33);
    m_choices[ChoiceSpade] = addButton(QStringLiteral("spade"), QStringLiteral("guess-spade"), 600, 520, 63, 33);
    m_choices[ChoiceClub] = addButton(QStringLiteral("club"), QStringLiteral("guess-club"), 677, 520, 63, 33);
    m_back = addButton(QStringLiteral("back"), QStringLiteral("take-win"), 324, 515, 185, 41);

    // Has to follow the creation of every control, because it works through the member pointers
    // set above.
    describeScene(chooseTitle, gambleTitle);

    connect(m_choices[ChoiceRed], &PictureButton::clicked, this, [this] { guessColour(CardGamble::Red); });
    connect(m_choices[ChoiceBlack], &PictureButton::clicked, this, [this] { guessColour(CardGamble::Black); });
    connect(m_choices[ChoiceSpade], &PictureButton::clicked, this, [this] { guessSuit(CardGamble::Spades); });
    connect(m_choices[ChoiceClub], &PictureButton::clicked, this, [this] { guessSuit(CardGamble::Clubs); });
    connect(m_choices[ChoiceHeart], &PictureButton::clicked, this, [this] { guessSuit(CardGamble::Hearts); });
    connect(m_choices[ChoiceDiamond], &PictureButton::clicked, this, [this] { guessSuit(CardGamble::Diamonds); });
    connect(m_back, &PictureButton::clicked, this, &DoubleUpScreen::takeWin);
}

// Names for screen readers, in reading order: the heading, the history, the amounts and the
// card, then the guesses row by row.
void DoubleUpScreen::describeScene(TextLabel *chooseTitle, TextLabel *gambleTitle)
{
    using StageAccess::Role;
    StageAccess::describe(chooseTitle, Role::Label);
    StageAccess::describe(m_storeProblem, Role::Label);
    StageAccess::describe(m_previousCardsTitle, Role::Label);
    StageAccess::describe(m_amountBet, Role::Figure);
    StageAccess::setTitle(m_amountBet, gambleTitle);
    StageAccess::describe(m_backCard, Role::Image, tr("Card face down"));
    for (int card = 0; card < 4; ++card)
        StageAccess::describe(m_faces[card], Role::Image, tr("Card: %1").arg(GameNarrator::suitName(card)));
    StageAccess::describe(m_prizeFlash, Role::Label);
    StageAccess::describe(m_youWin, Role::Label);
    StageAccess::describe(m_choices[ChoiceRed], Role::Button, tr("Guess red"));
    StageAccess::describe(m_choices[ChoiceBlack], Role::Button, tr("Guess black"));
    StageAccess::describe(m_choices[ChoiceHeart], Role::Button, tr("Guess hearts"));
    StageAccess::describe(m_choices[ChoiceDiamond], Role::Button, tr("Guess diamonds"));
    // Take win comes between diamonds and spades because the button stands between them in the
    // bottom row, at 324 against 174 and 600.
    StageAccess::describe(m_back, Role::Button, tr("Take win"));
    StageAccess::describe(m_choices[ChoiceSpade], Role::Button, tr("Guess spades"));
    StageAccess::describe(m_choices[ChoiceClub], Role::Button, tr("Guess clubs"));
}

QGraphicsObject *DoubleUpScreen::control(const QString &name) const
{
    // Searches every item in the scene, hidden ones included, so a face-down card or an empty
    // history slot can be found too. Items that are not graphics objects have no name and are
    // passed over.
    for (QGraphicsItem *item : m_scene.items()) {
        QGraphicsObject *object = item->toGraphicsObject();
        if (object && object->objectName() == name)
            return object;
    }
    return nullptr;
}

QString DoubleUpScreen::amountBetText() const
{
    return CaptionNumber::text(qint64(amount()));
}

// Updates the amount and the spoken prize, but not the visible prize text. That is left to
// showPrize, which runs on the next suitColourFlash tick or directly from show().
void DoubleUpScreen::writeAmount(qint32 amount)
{
    m_amountBet->setText(CaptionNumber::text(qint64(amount)));
    // The flashing prize is read as both of its figures at once.
    StageAccess::setName(m_prizeFlash, tr("Gamble to win %1 on red or black, %2 on the suit")
                                           .arg(CardGamble::times(amount, 2))
                                           .arg(CardGamble::times(amount, 4)));
}

void DoubleUpScreen::show()
{
    // Done on the first call only. Nothing in this class stops the alternation afterwards, so it
    // keeps running between double-ups and m_flashFlag may have either value when the next one
    // starts.
    if (!m_loaded) {
        m_loaded = true;
        m_flashFlag = false;
        m_suitColourFlash.start();
    }
    // m_shown stays true until gambleEnded. Calling show() again during a double-up therefore only
    // puts the scene back in the view, and leaves an open card, the disabled buttons and a running
    // flash as they are.
    if (!m_shown) {
        // A flash left over from the last double-up must not greet the next one.
        stopWinFlash();
        hideCard();
        enableChoices();
        writeAmount(m_gamble.amount());
        showCardsDrawn();
        // The prize shown so far belongs to the last amount; show this stake's prize at once,
        // in the phase the flash is in, so the alternation keeps its beat.
        showPrize();
    }
    m_shown = true;
    m_view.showScene(&m_scene);
}

void DoubleUpScreen::disableChoices()
{
    // Take win disappears while a card is up, whereas the guess buttons stay in place but
    // disabled. enableChoices must undo both.
    m_back->setVisible(false);
    for (PictureButton *button : m_choices)
        button->setEnabled(false);
}

void DoubleUpScreen::enableChoices()
{
    m_back->setVisible(true);
    for (PictureButton *button : m_choices)
        button->setEnabled(true);
}

void DoubleUpScreen::showCard(int card)
{
    m_backCard->setVisible(false);
    // Takes a suit code from 0 to 3. With any other value no face would match and the card's place
    // would be empty, since the back is already hidden.
    for (int c = 0; c < 4; ++c)
        m_faces[c]->setVisible(c == card);
}

void DoubleUpScreen::hideCard()
{
    for (ImageItem *face : m_faces)
        face->setVisible(false);
    m_backCard->setVisible(true);
}

void DoubleUpScreen::guessSuit(int suit)
{
    // Nothing on the screen changes here. If the guess is accepted, the gamble's guessed signal
    // brings control back to revealCard.
    m_chooser.guessSuit(suit);
}

void DoubleUpScreen::guessColour(int colour)
{
    m_chooser.guessColour(colour);
}

void DoubleUpScreen::setStoreProblem(const QString &text)
{
    m_storeProblem->setText(text);
    m_storeProblem->setVisible(!text.isEmpty());
}

void DoubleUpScreen::takeWin()
{
    m_chooser.takeWin();
}

// Only the card changes at this step. The amount, the history row and the sound wait for
// showOutcome, so the player sees the card first.
void DoubleUpScreen::revealCard()
{
    // The outcome is stored by now; the screen shows it as the gamble's pause runs.
    disableChoices();
    showCard(m_gamble.lastCard());
}

void DoubleUpScreen::showOutcome()
{
    showCardsDrawn();
    // Read once, so the flash and the sound agree on the same outcome.
    const bool won = m_gamble.lastGuessWon();
    if (won)
        m_winFlash.start();
    writeAmount(m_gamble.amount());
    // A null m_sound is allowed and leaves the outcome silent.
    if (m_sound)
        m_sound->playSound(won ? DingSound : ClonkSound, true);
}

void DoubleUpScreen::turnCardBack()
{
    hideCard();
    enableChoices();
    // Emitted last, so a listener that guesses at once finds the card turned back and the buttons
    // enabled.
    emit readyForChoice();
}

void DoubleUpScreen::gambleEnded(qint32 amount)
{
    // A gamble that ends by itself ends as its card is turned back.
    hideCard();
    // Cleared before finished() is emitted, so a listener that calls show() for a new double-up
    // gets the full setup. The choices stay disabled after a guess that ended the gamble; that
    // setup enables them again.
    m_shown = false;
    writeAmount(amount);
    emit finished();
}

void DoubleUpScreen::showPrize()
{
    // flashFlag True: the suit prize is up (the next tick brings the colour prize back).
    m_suitTitle->setVisible(m_flashFlag);
    m_redBlackTitle->setVisible(!m_flashFlag);
    // The factor has to match the heading made visible above: 4 under Suit, 2 under Red/Black. A
    // stake of 10 alternates between 40 and 20.
    m_prizeFlash->setText(CaptionNumber::text(qint64(CardGamble::times(amount(), m_flashFlag ? 4 : 2))));
}

void DoubleUpScreen::suitColourFlashTick()
{
    // The handler can also be called directly; before the first show() it must not move the flag.
    if (!m_loaded)
        return;
    m_flashFlag = !m_flashFlag;
    showPrize();
}

void DoubleUpScreen::winFlashTick()
{
    // A tick that arrives while the timer is stopped would make the words visible with nothing
    // left to hide them.
    if (!m_winFlash.isActive())
        return;
    m_youWin->setVisible(!m_youWin->isVisible());
    m_youWin->update();
    // One flash is six ticks. The first five raise the count from 0 to 5 and the sixth stops the
    // timer. Starting hidden, the words show on ticks 1, 3 and 5 and are hidden on 2, 4 and 6, so
    // the run ends hidden after 1.8 seconds. An odd number of ticks would leave them up.
    if (m_winFlashCount < 5) {
        ++m_winFlashCount;
    } else {
        m_winFlash.stop();
        m_winFlashCount = 0;
    }
}

// Timer, count and visibility are reset together. With a count of 3 left over and the words
// hidden, the next flash would last only three ticks and end with them visible.
void DoubleUpScreen::stopWinFlash()
{
    m_winFlash.stop();
    m_winFlashCount = 0;
    m_youWin->setVisible(false);
}

void DoubleUpScreen::showCardsDrawn()
{
    // Newest on the right in both phases: the row fills from previousCard0, then the oldest
    // drops off the left. The cards are the stored ones, so a restart keeps them.
    const QList<int> drawn = m_gamble.cardsDrawn();
    // Keeps the last ten cards: with 13 drawn it starts at index 3, with 4 drawn at index 0. The
    // slot count is cast to a signed type because 4 - 10 must give -6 for max to raise to 0;
    // unsigned arithmetic would wrap to a huge index.
    m_history = drawn.mid(std::max<qsizetype>(0, drawn.size() - qsizetype(m_previousCards.size())));
    redrawHistory();
}

void DoubleUpScreen::redrawHistory()
{
    QStringList suits;
    for (int card : std::as_const(m_history))
        suits << GameNarrator::suitName(card);
    // The pictures are read out through the heading, oldest card first. With no cards the name
    // goes back to the heading's own text, so a list from an earlier double-up does not linger.
    StageAccess::setName(m_previousCardsTitle, suits.isEmpty()
                                                   ? m_previousCardsTitle->text()
                                                   : tr("Previous cards: %1").arg(suits.join(QStringLiteral(", "))));
    for (int i = 0; i < int(m_previousCards.size()); ++i) {
        const bool shown = i < m_history.size();
        // Each history entry indexes m_suitPictures directly, so it must be a suit code from 0 to
        // 3. Slots past the end of the history are hidden and may keep an old picture.
        if (shown)
            m_previousCards[i]->setPicture(m_suitPictures[m_history[i]]);
        m_previousCards[i]->setVisible(shown);
    }
}
