#pragma once
// The input boxes the screens share: checked boxes for dates and numbers,
// code lists searchable by their codes, and the builders of plain boxes and
// lists.
//
// A checked box (EllenorzottMezo) takes whatever is typed: nothing is
// dropped while typing, so "6o ooo" stays "6o ooo" rather than becoming 6.
// When the user leaves the box (Tab, Enter, a click elsewhere) a bad value
// is reported in a message box that names the box by its label; a screen
// checks its boxes again before it stores anything (see elso_hibas), and a
// bad value stops the save.
//
//   auto* alapber = new SzamMezo("alapber", "Alapbér Ft.", SzamMezo::Osszeg);
//   alapber->beallit("250000");         // shows "250 000"
//   alapber->szoveg();                  // "250000" for the engine, "" when empty
//   if (auto* m = elso_hibas({alapber, belepes})) { m->jelez(true); m->setFocus(); }
#include <QComboBox>
#include <QLineEdit>
#include <optional>
#include <string>
#include <vector>

#include "common/dates.hpp"

class QFocusEvent;
class QKeyEvent;

namespace ber::ui {

// A line edit whose content is checked when the user leaves it.
class EllenorzottMezo : public QLineEdit {
    Q_OBJECT
public:
    // `nev`: the object name; `megnevezes`: the label the messages name.
    EllenorzottMezo(const char* nev, const QString& megnevezes, QWidget* parent = nullptr);

    const QString& megnevezes() const { return megnevezes_; }
    void megnevezes(const QString& m) { megnevezes_ = m; }
    // The message about the content, naming the box; empty when it is good
    // (an empty box is good).
    virtual QString hiba() const = 0;
    bool ervenyes() const { return hiba().isEmpty(); }
    // Reports a bad content in a message box. `mindig` false (leaving the
    // box) says nothing about a content already reported; true (a save)
    // always reports. Returns whether the content is good.
    bool jelez(bool mindig);

protected:
    void focusOutEvent(QFocusEvent* e) override;
    // Called when a good content is left: the box may show it tidied.
    virtual void rendez() {}

private:
    QString megnevezes_;
    QString jelzett_;  // the bad content reported last
};

// The first bad box of a form, in the given order; nullptr when all are good.
EllenorzottMezo* elso_hibas(const std::vector<EllenorzottMezo*>& mezok);

// A date box: "éééé.HH.nn." typed or picked from a calendar (the arrow at
// its end); empty means no date. Backspace in the open calendar empties the
// box. A read-only box opens no calendar.
class DatumMezo : public EllenorzottMezo {
    Q_OBJECT
public:
    DatumMezo(const char* nev, const QString& megnevezes, QWidget* parent = nullptr);

    // The date; nullopt when the box is empty or holds no real date.
    std::optional<Date> datum() const;
    void beallit(const std::optional<Date>& d);
    // "Hibás dátum: <label> – „…” (éééé.HH.nn.)" for text that is no date.
    QString hiba() const override;

    // Opening the calendar of the empty box puts today's date in it.
    bool mai_nap_lenyitaskor = false;
    void naptar();
};

// A number box: a whole number, a decimal number (point or comma) or an
// amount in forints (a whole number shown with grouped thousands,
// "1 234 567", and typed with or without the group spaces). A minus sign is
// refused unless the box allows negative values.
class SzamMezo : public EllenorzottMezo {
    Q_OBJECT
public:
    enum Fajta { Egesz, Tizedes, Osszeg };
    SzamMezo(const char* nev, const QString& megnevezes, Fajta fajta = Egesz, bool negativ = false,
             QWidget* parent = nullptr);

    Fajta fajta() const { return fajta_; }
    // Changes the kind (a modifier holds an amount or a percentage); the
    // content stays.
    void fajta(Fajta f);
    bool negativ() const { return negativ_; }
    // Allows or refuses a minus sign from now on (an absence's hours may be
    // negative for one kind only); the content stays.
    void negativ(bool n) { negativ_ = n; }

    // The value; nullopt when the box is empty or bad.
    std::optional<double> ertek() const;
    // The number as the engine takes it ("250000", "12.5"); "" when empty.
    // A bad content is given as typed (the engine refuses it too).
    std::string szoveg() const;
    // Shows a number given as the engine keeps it ("250000" as "250 000").
    void beallit(const std::string& ertek);
    QString hiba() const override;

protected:
    void rendez() override;

private:
    Fajta fajta_;
    bool negativ_;
};

// The message of a number typed into a box of that kind (`megnevezes`
// named); empty when the text is a good number or empty. For tests and for
// screens that check text before it reaches a box.
QString szam_hiba(const QString& szoveg, SzamMezo::Fajta fajta, bool negativ, const QString& megnevezes);

// A list of coded entries ("20 - Munkaviszony", " 20 - Munkaviszony",
// "1=Kedvezményezett eltartott", "01 * Levonás"): the code is the entry's
// first word up to a blank, "-", "*" or "=". The entries are ordered by
// code (numerically where the codes are numbers); typing a code selects its
// entry ("2" then "0" typed quickly: the entry of code 20; a code that is
// only begun selects the first entry it begins).
class KodLista : public QComboBox {
    Q_OBJECT
public:
    explicit KodLista(const char* nev, const std::vector<std::string>& elemek = {}, QWidget* parent = nullptr);

    // Replaces the entries (nothing chosen).
    void elemek(const std::vector<std::string>& elemek);
    // The code of the chosen entry; empty when none is chosen.
    std::string kod() const;
    // The chosen entry; empty when none.
    std::string valasztott() const;
    // Chooses the entry of a code ("20", " 20" and "020" alike); none when
    // the code is blank or not listed. Returns whether one was chosen.
    bool kod_szerint(const std::string& kod);

    // The code of an entry.
    static std::string kod_resze(const QString& elem);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool keres(const QString& kod);

    QString gepelt_;
    qint64 utolso_ = 0;  // when the last code key came (ms)
};

// A plain text box of `hossz` characters at most.
QLineEdit* szoveg(const char* nev, int hossz);
// A box of digits only (tax identification number, TAJ number, FEOR,
// postcode): these are codes, not amounts.
QLineEdit* szamjegyek(const char* nev, int hossz);

// A list of plain entries, none chosen.
QComboBox* lista(const char* nev, const std::vector<std::string>& elemek);
// Chooses the entry at `i` (none for nullopt).
void valaszt(QComboBox* c, std::optional<std::size_t> i);
// The chosen entry's text; empty when none.
std::string valasztott(const QComboBox* c);

}  // namespace ber::ui
