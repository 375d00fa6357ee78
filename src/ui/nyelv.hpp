#pragma once
// Hungarian for Qt's own texts too: the standard buttons, the printer and
// file dialogs, the context menu of text boxes, the calendar of date boxes.
namespace ber::ui {

// Loads Qt's Hungarian translations and makes Hungarian the default locale.
// Returns whether the translations were found (without them Qt's own texts
// stay English; the program's own texts are Hungarian either way).
bool magyar_nyelv();

}  // namespace ber::ui
