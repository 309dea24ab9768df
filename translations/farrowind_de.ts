<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>Artwork</name>
    <message>
        <source>BET</source>
        <translation>EINSATZ</translation>
    </message>
    <message>
        <source>LINES</source>
        <translation>LINIEN</translation>
    </message>
    <message>
        <source>AUTO PLAY</source>
        <translation>AUTOSTART</translation>
    </message>
    <message>
        <source>STOP AUTO</source>
        <translation>AUTO STOPP</translation>
    </message>
    <message>
        <source>DOUBLE</source>
        <translation>RISIKO</translation>
    </message>
    <message>
        <source>UP</source>
        <translation>SPIEL</translation>
    </message>
    <message>
        <source>RED</source>
        <translation>ROT</translation>
    </message>
    <message>
        <source>BLACK</source>
        <translation>SCHWARZ</translation>
    </message>
    <message>
        <source>MENU</source>
        <translation>MENÜ</translation>
    </message>
    <message>
        <source>QUIT</source>
        <translation>ENDE</translation>
    </message>
    <message>
        <source>SCORECARD</source>
        <translation>GEWINNPLAN</translation>
    </message>
    <message>
        <source>TAKE WIN</source>
        <translation>GEWINN NEHMEN</translation>
    </message>
    <message>
        <source>$1 = 20 Credits</source>
        <translation>1 $ = 20 Credits</translation>
    </message>
    <message>
        <source>LINE</source>
        <translation>LINIE</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Usage: farrowind [--fullscreen | --windowed]
A five-reel video slot machine.

  --fullscreen   start full screen
  --windowed     start in a window
  -h, --help     show this help and exit
  -v, --version  show the version and exit

The choice of full screen or a window is remembered for the next start.
</source>
        <translation>Aufruf: farrowind [--fullscreen | --windowed]
Ein Spielautomat mit fünf Walzen.

  --fullscreen   im Vollbild starten
  --windowed     in einem Fenster starten
  -h, --help     diese Hilfe zeigen und beenden
  -v, --version  die Version zeigen und beenden

Vollbild oder Fenster bleibt für den nächsten Start gespeichert.
</translation>
    </message>
    <message>
        <source>farrowind: unknown option &apos;%1&apos;</source>
        <translation>farrowind: unbekannte Option &apos;%1&apos;</translation>
    </message>
    <message>
        <source>farrowind: unexpected argument &apos;%1&apos;</source>
        <translation>farrowind: unerwartetes Argument &apos;%1&apos;</translation>
    </message>
</context>
<context>
    <name>DesktopControls</name>
    <message>
        <source>Sound on or off (M)</source>
        <translation>Ton an oder aus (M)</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>Ton</translation>
    </message>
</context>
<context>
    <name>DisplayCheck</name>
    <message>
        <source>farrowind: no display to show the game on (%1)</source>
        <translation>farrowind: keine Anzeige, auf der das Spiel laufen kann (%1)</translation>
    </message>
    <message>
        <source>DISPLAY and WAYLAND_DISPLAY are not set</source>
        <translation>DISPLAY und WAYLAND_DISPLAY sind nicht gesetzt</translation>
    </message>
    <message>
        <source>farrowind: the display platform plugin &quot;%1&quot; is missing (%2)</source>
        <translation>farrowind: das Anzeige-Plugin „%1“ fehlt (%2)</translation>
    </message>
    <message>
        <source>farrowind: the display platform plugin &quot;%1&quot; cannot start (%2)</source>
        <translation>farrowind: das Anzeige-Plugin „%1“ kann nicht starten (%2)</translation>
    </message>
</context>
<context>
    <name>DoubleUpScreen</name>
    <message>
        <source>Choose a SUIT, RED/BLACK or TAKE WIN</source>
        <translation>Farbe, Rot/Schwarz oder Gewinn nehmen</translation>
    </message>
    <message>
        <source>Previous Cards</source>
        <translation>Letzte Karten</translation>
    </message>
    <message>
        <source>Gamble Amount</source>
        <translation>Risikobetrag</translation>
    </message>
    <message>
        <source>Gamble to Win</source>
        <translation>Möglicher Gewinn</translation>
    </message>
    <message>
        <source>Red/Black</source>
        <translation>Rot/Schwarz</translation>
    </message>
    <message>
        <source>Suit</source>
        <translation>Farbe</translation>
    </message>
    <message>
        <source>YOU WIN!!!</source>
        <translation>GEWONNEN!!!</translation>
    </message>
    <message>
        <source>Card face down</source>
        <translation>Karte verdeckt</translation>
    </message>
    <message>
        <source>Card: %1</source>
        <translation>Karte: %1</translation>
    </message>
    <message>
        <source>Guess red</source>
        <translation>Auf Rot setzen</translation>
    </message>
    <message>
        <source>Guess black</source>
        <translation>Auf Schwarz setzen</translation>
    </message>
    <message>
        <source>Guess hearts</source>
        <translation>Auf Herz setzen</translation>
    </message>
    <message>
        <source>Guess diamonds</source>
        <translation>Auf Karo setzen</translation>
    </message>
    <message>
        <source>Take win</source>
        <translation>Gewinn nehmen</translation>
    </message>
    <message>
        <source>Guess spades</source>
        <translation>Auf Pik setzen</translation>
    </message>
    <message>
        <source>Guess clubs</source>
        <translation>Auf Kreuz setzen</translation>
    </message>
    <message>
        <source>Gamble to win %1 on red or black, %2 on the suit</source>
        <translation>Möglicher Gewinn: %1 mit Rot oder Schwarz, %2 mit der Farbe</translation>
    </message>
    <message>
        <source>Previous cards: %1</source>
        <translation>Letzte Karten: %1</translation>
    </message>
</context>
<context>
    <name>FatalMessage</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>GameHistoryDialog</name>
    <message>
        <source>Game History</source>
        <translation>Spielverlauf</translation>
    </message>
    <message>
        <source>&lt; Older</source>
        <translation>&lt; Älter</translation>
    </message>
    <message>
        <source>Newer &gt;</source>
        <translation>Neuer &gt;</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Percent game</source>
        <translation>Prozentspiel</translation>
    </message>
    <message>
        <source>Credits game</source>
        <translation>Credits-Spiel</translation>
    </message>
    <message>
        <source>%1 lines at %2 a line: staked %3</source>
        <translation>%1 Linien zu je %2: Einsatz %3</translation>
    </message>
    <message>
        <source>Start stops: %1</source>
        <translation>Startpositionen: %1</translation>
    </message>
    <message>
        <source>Line %1 won %2</source>
        <translation>Linie %1 gewann %2</translation>
    </message>
    <message>
        <source>Won: %1</source>
        <translation>Gewinn: %1</translation>
    </message>
    <message>
        <source>Double up:</source>
        <translation>Risiko:</translation>
    </message>
    <message>
        <source>  guessed %1, card %2: %3</source>
        <translation>  getippt %1, Karte %2: %3</translation>
    </message>
    <message>
        <source>  taken: %1</source>
        <translation>  genommen: %1</translation>
    </message>
    <message>
        <source>Finished after an interruption</source>
        <translation>Nach einer Unterbrechung beendet</translation>
    </message>
    <message>
        <source>No games yet</source>
        <translation>Noch keine Spiele</translation>
    </message>
    <message>
        <source>Game %1 of %2 (newest first)</source>
        <translation>Spiel %1 von %2 (neuestes zuerst)</translation>
    </message>
    <message>
        <source>The reels of the game shown</source>
        <translation>Die Walzen des gezeigten Spiels</translation>
    </message>
    <message>
        <source>%1 lines at %2 a line: played %3</source>
        <translation>%1 Linien zu je %2: gespielt %3</translation>
    </message>
    <message>
        <source>red</source>
        <translation>Rot</translation>
    </message>
    <message>
        <source>black</source>
        <translation>Schwarz</translation>
    </message>
    <message>
        <source>hearts</source>
        <translation>Herz</translation>
    </message>
    <message>
        <source>diamonds</source>
        <translation>Karo</translation>
    </message>
    <message>
        <source>spades</source>
        <translation>Pik</translation>
    </message>
    <message>
        <source>clubs</source>
        <translation>Kreuz</translation>
    </message>
</context>
<context>
    <name>GameNarrator</name>
    <message>
        <source>Not enough credits for this bet: the Player Menu is open</source>
        <translation>Nicht genug Credits für diesen Einsatz: Das Spielermenü ist geöffnet</translation>
    </message>
    <message>
        <source>Double up over: %1 taken</source>
        <translation>Risiko beendet: %1 genommen</translation>
    </message>
    <message>
        <source>No win</source>
        <translation>Kein Gewinn</translation>
    </message>
    <message>
        <source>Won %1 on line %2</source>
        <translation>%1 gewonnen auf Linie %2</translation>
    </message>
    <message>
        <source>Won %1 on lines %2 and %3</source>
        <translation>%1 gewonnen auf den Linien %2 und %3</translation>
    </message>
    <message>
        <source>Spades</source>
        <translation>Pik</translation>
    </message>
    <message>
        <source>Clubs</source>
        <translation>Kreuz</translation>
    </message>
    <message>
        <source>Hearts</source>
        <translation>Herz</translation>
    </message>
    <message>
        <source>Diamonds</source>
        <translation>Karo</translation>
    </message>
    <message>
        <source>%1: won, the amount is now %2</source>
        <translation>%1: gewonnen, der Betrag ist jetzt %2</translation>
    </message>
    <message>
        <source>%1: lost, the amount is now %2</source>
        <translation>%1: verloren, der Betrag ist jetzt %2</translation>
    </message>
</context>
<context>
    <name>GameSession</name>
    <message>
        <source>An interrupted game was completed</source>
        <translation>Ein unterbrochenes Spiel wurde zu Ende gespielt</translation>
    </message>
    <message>
        <source>An interrupted double-up was taken</source>
        <translation>Ein unterbrochenes Risikospiel wurde als Gewinn genommen</translation>
    </message>
    <message>
        <source>The game cannot be stored in %1: %2. Play is stopped until it can.</source>
        <translation>Das Spiel kann nicht in %1 gespeichert werden: %2. Das Spiel ruht, bis es wieder geht.</translation>
    </message>
    <message>
        <source>Autoplay stopped: %1 games played, your limit</source>
        <translation>Autostart gestoppt: %1 Spiele gespielt, Ihr Limit</translation>
    </message>
    <message>
        <source>Autoplay stopped: the loss since it began reached your limit of %1 credits</source>
        <translation>Autostart gestoppt: Der Verlust seit seinem Beginn hat Ihr Limit von %1 Credits erreicht</translation>
    </message>
    <message>
        <source>Autoplay stopped: a single win of %1 credits reached your limit of %2</source>
        <translation>Autostart gestoppt: Ein einzelner Gewinn von %1 Credits hat Ihr Limit von %2 erreicht</translation>
    </message>
</context>
<context>
    <name>KeyboardControls</name>
    <message>
        <source>%1 BET: plays a game at %1 credits a line
Space plays again at the chosen bet; Left/Right choose the bet</source>
        <translation>%1 EINSATZ: spielt ein Spiel mit %1 Credits pro Linie
Leertaste spielt erneut mit dem gewählten Einsatz; Links/Rechts wählen den Einsatz</translation>
    </message>
    <message>
        <source>%1 LINES
Up/Down: more or fewer lines</source>
        <translation>%1 LINIEN
Hoch/Runter: mehr oder weniger Linien</translation>
    </message>
    <message>
        <source>AUTO PLAY (A)</source>
        <translation>AUTOSTART (A)</translation>
    </message>
    <message>
        <source>DOUBLE UP (D)</source>
        <translation>RISIKO (D)</translation>
    </message>
    <message>
        <source>SCORECARD (S)</source>
        <translation>GEWINNPLAN (S)</translation>
    </message>
    <message>
        <source>Player Menu (P)</source>
        <translation>Spielermenü (P)</translation>
    </message>
    <message>
        <source>QUIT (Ctrl+Q)</source>
        <translation>ENDE (Strg+Q)</translation>
    </message>
    <message>
        <source>Red (R)</source>
        <translation>Rot (R)</translation>
    </message>
    <message>
        <source>Black (B)</source>
        <translation>Schwarz (B)</translation>
    </message>
    <message>
        <source>Hearts (H)</source>
        <translation>Herz (H)</translation>
    </message>
    <message>
        <source>Diamonds (D)</source>
        <translation>Karo (D)</translation>
    </message>
    <message>
        <source>Spades (S)</source>
        <translation>Pik (S)</translation>
    </message>
    <message>
        <source>Clubs (C)</source>
        <translation>Kreuz (C)</translation>
    </message>
    <message>
        <source>Take the win (T)</source>
        <translation>Gewinn nehmen (T)</translation>
    </message>
</context>
<context>
    <name>MachineAccounts</name>
    <message>
        <source>The meters&apos; figures were kept as far as they could be read; the old files are kept as %1</source>
        <translation>Die Zählerstände wurden übernommen, soweit sie lesbar waren; die alten Dateien sind als %1 aufbewahrt</translation>
    </message>
    <message>
        <source>The game started again at 0; the old files are kept as %1</source>
        <translation>Das Spiel beginnt wieder bei 0; die alten Dateien sind als %1 aufbewahrt</translation>
    </message>
    <message>
        <source>the file could not be written</source>
        <translation>die Datei konnte nicht geschrieben werden</translation>
    </message>
    <message>
        <source>%1 was written by a newer version of the game (format %2); this version leaves it as it is</source>
        <translation>%1 wurde von einer neueren Version des Spiels geschrieben (Format %2); diese Version lässt sie unverändert</translation>
    </message>
    <message>
        <source>it is missing</source>
        <translation>sie fehlt</translation>
    </message>
    <message>
        <source>it does not agree with the meter files</source>
        <translation>sie stimmt nicht mit den Zählerdateien überein</translation>
    </message>
    <message>
        <source>they are missing</source>
        <translation>sie fehlen</translation>
    </message>
    <message>
        <source>neither %1 (%2) nor the meter files (%3) can be trusted, and nothing was changed</source>
        <translation>weder %1 (%2) noch den Zählerdateien (%3) ist zu trauen, und es wurde nichts verändert</translation>
    </message>
    <message>
        <source>%1 is damaged and no copy of it could be kept</source>
        <translation>%1 ist beschädigt, und es konnte keine Kopie davon aufbewahrt werden</translation>
    </message>
    <message>
        <source>%1 was missing: the credits were taken from the meter files</source>
        <translation>%1 fehlte: Das Guthaben wurde aus den Zählerdateien übernommen</translation>
    </message>
    <message>
        <source>%1 was damaged (%2): the credits were taken from the meter files; the damaged file is kept as %3</source>
        <translation>%1 war beschädigt (%2): Das Guthaben wurde aus den Zählerdateien übernommen; die beschädigte Datei ist als %3 aufbewahrt</translation>
    </message>
    <message>
        <source>A meter file was damaged (%1): it was set again from the books in %2; the damaged file is kept as %3</source>
        <translation>Eine Zählerdatei war beschädigt (%1): Sie wurde aus der Buchführung in %2 neu geschrieben; die beschädigte Datei ist als %3 aufbewahrt</translation>
    </message>
    <message>
        <source>An interrupted game was refunded: %1 credits</source>
        <translation>Ein unterbrochenes Spiel wurde erstattet: %1 Credits</translation>
    </message>
    <message>
        <source>The plot of this session was damaged (%1): it starts afresh; the damaged file is kept as %2</source>
        <translation>Die Verlaufskurve dieser Sitzung war beschädigt (%1): Sie beginnt neu; die beschädigte Datei ist als %2 aufbewahrt</translation>
    </message>
    <message>
        <source>The plot of this session was damaged (%1): it starts afresh</source>
        <translation>Die Verlaufskurve dieser Sitzung war beschädigt (%1): Sie beginnt neu</translation>
    </message>
    <message>
        <source>%1 cannot be read just now; nothing was changed</source>
        <translation>%1 kann gerade nicht gelesen werden; es wurde nichts verändert</translation>
    </message>
    <message>
        <source>they have no check value</source>
        <translation>sie haben keinen Prüfwert</translation>
    </message>
    <message>
        <source>%1 has no check value</source>
        <translation>%1 hat keinen Prüfwert</translation>
    </message>
    <message>
        <source>%1 does not agree with the books in %2</source>
        <translation>%1 stimmt nicht mit der Buchführung in %2 überein</translation>
    </message>
    <message>
        <source>it is of an older format than the meter files beside it</source>
        <translation>sie hat ein älteres Format als die Zählerdateien neben ihr</translation>
    </message>
    <message>
        <source>it is older than the meter files beside it</source>
        <translation>sie ist älter als die Zählerdateien neben ihr</translation>
    </message>
</context>
<context>
    <name>MachineStore</name>
    <message>
        <source>it has a line that is not a setting</source>
        <translation>sie hat eine Zeile, die keine Einstellung ist</translation>
    </message>
    <message>
        <source>%1 is not a whole number: &quot;%2&quot;</source>
        <translation>%1 ist keine ganze Zahl: „%2“</translation>
    </message>
    <message>
        <source>a game in its history makes no sense</source>
        <translation>ein Spiel in ihrem Verlauf ergibt keinen Sinn</translation>
    </message>
    <message>
        <source>it is larger than 1 MB</source>
        <translation>sie ist größer als 1 MB</translation>
    </message>
    <message>
        <source>it has a section it never writes: [%1]</source>
        <translation>sie hat einen Abschnitt, den das Spiel nie schreibt: [%1]</translation>
    </message>
    <message>
        <source>it has no [machine] section</source>
        <translation>ihr fehlt der Abschnitt [machine]</translation>
    </message>
    <message>
        <source>it has no [books] section</source>
        <translation>ihr fehlt der Abschnitt [books]</translation>
    </message>
    <message>
        <source>it has no check value</source>
        <translation>ihr fehlt der Prüfwert</translation>
    </message>
    <message>
        <source>it has no %1</source>
        <translation>ihr fehlt %1</translation>
    </message>
    <message>
        <source>its game in flight makes no sense</source>
        <translation>ihr laufendes Spiel ergibt keinen Sinn</translation>
    </message>
    <message>
        <source>its double-up in flight makes no sense</source>
        <translation>ihr laufendes Risikospiel ergibt keinen Sinn</translation>
    </message>
    <message>
        <source>its books have no %1</source>
        <translation>ihrer Buchführung fehlt %1</translation>
    </message>
    <message>
        <source>it does not fit its check value</source>
        <translation>sie passt nicht zu ihrem Prüfwert</translation>
    </message>
    <message>
        <source>it is cut off</source>
        <translation>sie ist abgeschnitten</translation>
    </message>
    <message>
        <source>it does not fit its check values</source>
        <translation>sie passt nicht zu ihren Prüfwerten</translation>
    </message>
    <message>
        <source>it is not a plot of this game&apos;s</source>
        <translation>sie ist keine Verlaufskurve dieses Spiels</translation>
    </message>
    <message>
        <source>it holds a point that is not one</source>
        <translation>sie enthält einen Punkt, der keiner ist</translation>
    </message>
    <message>
        <source>it is not a file of the game&apos;s own: %1</source>
        <translation>sie ist keine Datei des Spiels: %1</translation>
    </message>
    <message>
        <source>its books hold a figure below 0</source>
        <translation>ihre Buchführung enthält einen Wert unter 0</translation>
    </message>
    <message>
        <source>it has %1 twice</source>
        <translation>sie enthält %1 zweimal</translation>
    </message>
    <message>
        <source>it has no Change</source>
        <translation>ihr fehlt Change</translation>
    </message>
</context>
<context>
    <name>MainScreen</name>
    <message>
        <source>Bet</source>
        <translation>Einsatz</translation>
    </message>
    <message>
        <source>Won</source>
        <translation>Gewinn</translation>
    </message>
    <message>
        <source>Credits</source>
        <translation>Credits</translation>
    </message>
    <message>
        <source>Return</source>
        <translation>Ertrag</translation>
    </message>
    <message>
        <source>Percent</source>
        <translation>Prozent</translation>
    </message>
    <message>
        <source>Auto play</source>
        <translation>Autostart</translation>
    </message>
    <message>
        <source>Player Menu</source>
        <translation>Spielermenü</translation>
    </message>
    <message>
        <source>Double up</source>
        <translation>Risiko</translation>
    </message>
    <message>
        <source>Play 1 line</source>
        <translation>1 Linie spielen</translation>
    </message>
    <message>
        <source>Play %1 lines</source>
        <translation>%1 Linien spielen</translation>
    </message>
    <message>
        <source>Bet %1 per line</source>
        <translation>%1 pro Linie setzen</translation>
    </message>
    <message>
        <source>Scorecard</source>
        <translation>Gewinnplan</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Time played and net result since the session began</source>
        <translation>Spielzeit und Saldo seit Beginn der Sitzung</translation>
    </message>
</context>
<context>
    <name>MainScreenPresenter</name>
    <message>
        <source>Played</source>
        <translation>Gespielt</translation>
    </message>
    <message>
        <source>Credits</source>
        <translation>Credits</translation>
    </message>
    <message>
        <source>No credits: press MENU (P), then Add Credits</source>
        <translation>Keine Credits: Drücken Sie MENÜ (P), dann „Credits hinzufügen“</translation>
    </message>
</context>
<context>
    <name>MetersWindow</name>
    <message>
        <source>Meters</source>
        <translation>Zähler</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Credits In :</source>
        <translation>Credits ein :</translation>
    </message>
    <message>
        <source>Credits Out :</source>
        <translation>Credits aus :</translation>
    </message>
    <message>
        <source>Credits Played :</source>
        <translation>Credits gespielt :</translation>
    </message>
    <message>
        <source>Credits Won :</source>
        <translation>Credits gewonnen :</translation>
    </message>
</context>
<context>
    <name>PayTablePicture</name>
    <message>
        <source>ANY
BAR</source>
        <translation>JEDER
BAR</translation>
    </message>
    <message>
        <source>ANY BAR</source>
        <translation>JEDER BAR</translation>
    </message>
    <message>
        <source>Credits paid per
credit bet on a line</source>
        <translation>Auszahlung je Credit
Einsatz auf einer Linie</translation>
    </message>
    <message>
        <source>All Paylines</source>
        <translation>Alle Linien</translation>
    </message>
    <message>
        <source>8Th Payline</source>
        <translation>Linie 8</translation>
    </message>
    <message>
        <source>Gold Pays</source>
        <translation>Gold zahlt</translation>
    </message>
    <message>
        <source>Left To Right</source>
        <translation>von links nach rechts</translation>
    </message>
    <message>
        <source>Silver Pays</source>
        <translation>Silber zahlt</translation>
    </message>
    <message>
        <source>Right To Left</source>
        <translation>von rechts nach links</translation>
    </message>
</context>
<context>
    <name>PlayerMenu</name>
    <message>
        <source>taking out Credits to the amount of %1</source>
        <translation>Credits in Höhe von %1 auszahlen</translation>
    </message>
    <message>
        <source>Player Menu</source>
        <translation>Spielermenü</translation>
    </message>
    <message>
        <source>Game Type</source>
        <translation>Spielart</translation>
    </message>
    <message>
        <source>Credits</source>
        <translation>Credits</translation>
    </message>
    <message>
        <source>Percent</source>
        <translation>Prozent</translation>
    </message>
    <message>
        <source>Increment</source>
        <translation>Schrittweite</translation>
    </message>
    <message>
        <source>Set Credits to</source>
        <translation>Credits einstellen</translation>
    </message>
    <message>
        <source>Add Credits</source>
        <translation>Credits hinzufügen</translation>
    </message>
    <message>
        <source>Raise the amount</source>
        <translation>Betrag erhöhen</translation>
    </message>
    <message>
        <source>Lower the amount</source>
        <translation>Betrag verringern</translation>
    </message>
    <message>
        <source>Amount to add</source>
        <translation>Hinzuzufügender Betrag</translation>
    </message>
    <message>
        <source>Take Out Credits</source>
        <translation>Credits auszahlen</translation>
    </message>
    <message>
        <source>Meters</source>
        <translation>Zähler</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Game History</source>
        <translation>Spielverlauf</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Ja</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Nein</translation>
    </message>
    <message>
        <source>Statistics</source>
        <translation>Statistik</translation>
    </message>
    <message>
        <source>&amp;Safer play</source>
        <translation>&amp;Sicherer spielen</translation>
    </message>
    <message>
        <source>switching to Percent:
taking out Credits to the amount of %1</source>
        <translation>Wechsel zu Prozent:
Credits in Höhe von %1 auszahlen</translation>
    </message>
</context>
<context>
    <name>RealityCheckDialog</name>
    <message>
        <source>Reality check</source>
        <translation>Realitätscheck</translation>
    </message>
    <message>
        <source>Your session so far</source>
        <translation>Ihre Sitzung bisher</translation>
    </message>
    <message>
        <source>&amp;Continue</source>
        <translation>&amp;Weiterspielen</translation>
    </message>
    <message>
        <source>&amp;Take a break</source>
        <translation>&amp;Pause machen</translation>
    </message>
    <message>
        <source>Quits the game; everything is kept</source>
        <translation>Beendet das Spiel; alles bleibt gespeichert</translation>
    </message>
    <message>
        <source>&amp;Game History</source>
        <translation>&amp;Spielverlauf</translation>
    </message>
    <message>
        <source>You have played for %1.

Games: %2
Credits played: %3
Credits won: %4
Net result: %5</source>
        <translation>Sie spielen seit %1.

Spiele: %2
Credits gespielt: %3
Credits gewonnen: %4
Saldo: %5</translation>
    </message>
</context>
<context>
    <name>SaferPlayDialog</name>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>after %1 games</source>
        <translation>nach %1 Spielen</translation>
    </message>
    <message>
        <source>at a loss of %1 credits</source>
        <translation>bei einem Verlust von %1 Credits</translation>
    </message>
    <message>
        <source>at a win of %1 credits or more</source>
        <translation>bei einem Gewinn ab %1 Credits</translation>
    </message>
    <message>
        <source>Safer play</source>
        <translation>Sicherer spielen</translation>
    </message>
    <message>
        <source>Autoplay stops</source>
        <translation>Autostart hält an</translation>
    </message>
    <message>
        <source>After a number of &amp;games:</source>
        <translation>Nach einer Anzahl &amp;Spiele:</translation>
    </message>
    <message>
        <source>When the &amp;loss since it began reaches:</source>
        <translation>Wenn der &amp;Verlust seit dem Start erreicht:</translation>
    </message>
    <message>
        <source>On a single &amp;win of:</source>
        <translation>Bei einem einzelnen &amp;Gewinn von:</translation>
    </message>
    <message>
        <source>Session</source>
        <translation>Sitzung</translation>
    </message>
    <message>
        <source>every %1 minutes</source>
        <translation>alle %1 Minuten</translation>
    </message>
    <message>
        <source>A reminder of the time played and the net result, between games</source>
        <translation>Eine Erinnerung an Spielzeit und Saldo, zwischen den Spielen</translation>
    </message>
    <message>
        <source>&amp;Reality check:</source>
        <translation>&amp;Realitätscheck:</translation>
    </message>
    <message>
        <source>&amp;Show the session&apos;s time and net result on the main screen</source>
        <translation>Spielzeit und Saldo der Sitzung im Hauptbild &amp;anzeigen</translation>
    </message>
    <message>
        <source>&amp;Quiet small returns: no win sound or lines for a win of no more than the stake</source>
        <translation>&amp;Leise kleine Gewinne: kein Gewinnton und keine Linien bei einem Gewinn bis zum Einsatz</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>S&amp;chließen</translation>
    </message>
</context>
<context>
    <name>ScoreCard</name>
    <message>
        <source>Exit Scorecard</source>
        <translation>Zurück zum Spiel</translation>
    </message>
    <message>
        <source>Exit Scorecard (Esc)</source>
        <translation>Zurück zum Spiel (Esc)</translation>
    </message>
    <message>
        <source>Pay table</source>
        <translation>Gewinnplan</translation>
    </message>
</context>
<context>
    <name>SessionLine</name>
    <message>
        <source>Session %1   Net %2</source>
        <translation>Sitzung %1   Saldo %2</translation>
    </message>
</context>
<context>
    <name>StatisticsWindow</name>
    <message>
        <source>Games</source>
        <translation>Spiele</translation>
    </message>
    <message>
        <source>Credits played</source>
        <translation>Credits gespielt</translation>
    </message>
    <message>
        <source>Credits won</source>
        <translation>Credits gewonnen</translation>
    </message>
    <message>
        <source>What the pay lines paid, before any double-up</source>
        <translation>Was die Gewinnlinien zahlten, vor jedem Risiko</translation>
    </message>
    <message>
        <source>Return</source>
        <translation>Ertrag</translation>
    </message>
    <message>
        <source>Credits won for every 100 credits played</source>
        <translation>Gewonnene Credits je 100 gespielte Credits</translation>
    </message>
    <message>
        <source>Expected return</source>
        <translation>Erwarteter Ertrag</translation>
    </message>
    <message>
        <source>What the game pays back on average at the lines and bets played, worked out exactly from its reels</source>
        <translation>Was das Spiel bei den gespielten Linien und Einsätzen im Mittel zurückzahlt, genau aus seinen Walzen berechnet</translation>
    </message>
    <message>
        <source>Hit rate</source>
        <translation>Trefferquote</translation>
    </message>
    <message>
        <source>The share of games in which a line paid</source>
        <translation>Der Anteil der Spiele, in denen eine Linie gewann</translation>
    </message>
    <message>
        <source>Expected hit rate</source>
        <translation>Erwartete Trefferquote</translation>
    </message>
    <message>
        <source>How often a line pays on average at the lines played</source>
        <translation>Wie oft bei den gespielten Linien im Mittel eine Linie gewinnt</translation>
    </message>
    <message>
        <source>Biggest win</source>
        <translation>Größter Gewinn</translation>
    </message>
    <message>
        <source>Longest run without a win</source>
        <translation>Längste Serie ohne Gewinn</translation>
    </message>
    <message>
        <source>Double-up result</source>
        <translation>Ergebnis Risiko</translation>
    </message>
    <message>
        <source>What the double-ups added to the wins taken into them, or took away</source>
        <translation>Was das Risiko den eingesetzten Gewinnen hinzufügte oder nahm</translation>
    </message>
    <message>
        <source>Net result</source>
        <translation>Nettoergebnis</translation>
    </message>
    <message>
        <source>Credits won and double-up results less credits played</source>
        <translation>Gewonnene Credits und Ergebnis Risiko abzüglich der gespielten Credits</translation>
    </message>
    <message>
        <source>Statistics</source>
        <translation>Statistik</translation>
    </message>
    <message>
        <source>This session</source>
        <translation>Diese Sitzung</translation>
    </message>
    <message>
        <source>All time</source>
        <translation>Insgesamt</translation>
    </message>
    <message>
        <source>Net result over this session</source>
        <translation>Nettoergebnis dieser Sitzung</translation>
    </message>
    <message>
        <source>games</source>
        <translation>Spiele</translation>
    </message>
    <message>
        <source>Return over this session</source>
        <translation>Ertrag dieser Sitzung</translation>
    </message>
    <message>
        <source>No games yet this session</source>
        <translation>In dieser Sitzung noch keine Spiele</translation>
    </message>
    <message>
        <source>Return this session, against what the game returns on average</source>
        <translation>Ertrag dieser Sitzung, verglichen mit dem mittleren Ertrag des Spiels</translation>
    </message>
    <message>
        <source>&amp;Reset statistics</source>
        <translation>Statistik &amp;zurücksetzen</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>After game %1 the net result is %2 credits; the lowest was %3 after game %4, the highest %5 after game %6</source>
        <translation>Nach Spiel %1 beträgt das Nettoergebnis %2 Credits; am niedrigsten war es %3 nach Spiel %4, am höchsten %5 nach Spiel %6</translation>
    </message>
    <message>
        <source>Your return</source>
        <translation>Ihr Ertrag</translation>
    </message>
    <message>
        <source>95 % band</source>
        <translation>95-%-Band</translation>
    </message>
    <message>
        <source>Your return lies above the band.</source>
        <translation>Ihr Ertrag liegt über dem Band.</translation>
    </message>
    <message>
        <source>Your return lies below the band.</source>
        <translation>Ihr Ertrag liegt unter dem Band.</translation>
    </message>
    <message>
        <source>Your return lies inside the band.</source>
        <translation>Ihr Ertrag liegt innerhalb des Bandes.</translation>
    </message>
    <message>
        <source>After game %1 your return is %2; the game returns %3 on average, and 95 runs in 100 as long as this one end between %4 and %5.</source>
        <translation>Nach Spiel %1 beträgt Ihr Ertrag %2; das Spiel zahlt im Mittel %3 zurück, und 95 von 100 gleich langen Spielserien enden zwischen %4 und %5.</translation>
    </message>
    <message>
        <source>Reset statistics</source>
        <translation>Statistik zurücksetzen</translation>
    </message>
    <message>
        <source>Reset the statistics of this session and of all time? They cannot be brought back. The credit meters are not reset.</source>
        <translation>Die Statistik dieser Sitzung und die Gesamtstatistik zurücksetzen? Sie lässt sich nicht wiederherstellen. Die Credit-Zähler werden nicht zurückgesetzt.</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Ja</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Nein</translation>
    </message>
    <message>
        <source>Return and hit rate count what the pay lines paid. The expected figures are what the game gives on average at the lines and bets played, worked out exactly from its reels. The shaded band holds the return of 95 sessions in 100 as long as this one.</source>
        <translation>Ertrag und Trefferquote zählen, was die Gewinnlinien zahlten. Die erwarteten Werte gibt das Spiel im Mittel bei den gespielten Linien und Einsätzen, genau aus seinen Walzen berechnet. Das schattierte Band enthält den Ertrag von 95 von 100 gleich langen Sitzungen.</translation>
    </message>
    <message>
        <source>Net result this session: credits won, double-ups included, less credits played</source>
        <translation>Nettoergebnis dieser Sitzung: gewonnene Credits samt Risiko abzüglich gespielter Credits</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Keep the meters&apos; figures as far as they can be read, or start again at 0. Either way every old file is kept beside the others under a dated name.</source>
        <translation>Die Zählerstände übernehmen, soweit sie lesbar sind, oder wieder bei 0 beginnen. In beiden Fällen bleibt jede alte Datei mit Datum im Namen daneben erhalten.</translation>
    </message>
    <message>
        <source>Keep the meters&apos; figures</source>
        <translation>Zählerstände übernehmen</translation>
    </message>
    <message>
        <source>Start again at 0</source>
        <translation>Wieder bei 0 beginnen</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Später</translation>
    </message>
    <message>
        <source>Farrowind: another copy is running on %1</source>
        <translation>Farrowind: Eine andere Kopie läuft bereits mit %1</translation>
    </message>
    <message>
        <source>The lock file %1 cannot be used: %2</source>
        <translation>Die Sperrdatei %1 kann nicht benutzt werden: %2</translation>
    </message>
</context>
</TS>
