#pragma once
// The updater's window "Bér frissítő": the status label, the progress bar
// and the change list of the version on the server. The run itself is the
// engine's (updater::frissites); the window shows it and closes after it.
#include <QWidget>

#include "common/messages.hpp"
#include "updater/frissites.hpp"

class QLabel;
class QPlainTextEdit;
class QProgressBar;

namespace ber::velkor {

// Message boxes of the updater ("Igen" / "Nem" for questions).
class AblakUzenetek : public Messenger {
public:
    explicit AblakUzenetek(QWidget* szulo) : szulo_(szulo) {}
    void info(const std::string& text) override;
    void warning(const std::string& text) override;
    bool ask(const std::string& caption, const std::string& text) override;

private:
    QWidget* szulo_;
};

class FrissitoAblak : public QWidget, public updater::FrissitesFelulet {
    Q_OBJECT
public:
    // `msg` answers the questions and shows the messages (the window's own
    // message boxes in the program, scripted answers in tests).
    FrissitoAblak(updater::Frissites f, Messenger& msg, QWidget* szulo = nullptr);

    // The whole update; the window closes at its end.
    updater::FrissitesVege futtatas();
    bool fut() const { return fut_; }

    void allapot(const std::string& szoveg) override;
    void valtozasok(const std::vector<std::string>& sorok) override;
    void haladas(std::int64_t kesz, std::int64_t osszes) override;

    QLabel* allapot_cimke() const { return allapot_; }
    QProgressBar* folyamat() const { return folyamat_; }
    QPlainTextEdit* valtozas_lista() const { return lista_; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    updater::Frissites f_;
    Messenger& msg_;
    QLabel* allapot_;
    QProgressBar* folyamat_;
    QPlainTextEdit* lista_;
    bool fut_ = false;
};

}  // namespace ber::velkor
