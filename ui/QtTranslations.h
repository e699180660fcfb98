// Qt's own words in the window (the file dialog's labels and buttons, the
// error box's button) in the language of the user's system, as they are on
// Windows; the form's own texts are Chinese whatever the language.
#pragma once

class QCoreApplication;

// Installs Qt's translation for the system's language (LANG, LC_MESSAGES,
// LANGUAGE) where one is installed (Debian: qt6-translations-l10n);
// elsewhere Qt's words stay English. Call before any window is made.
void InstallQtTranslations(QCoreApplication& application);
