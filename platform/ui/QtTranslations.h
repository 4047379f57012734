#pragma once
// Qt's own texts (file dialogs, standard buttons, message boxes) in the
// build's language: the Chinese build loads Qt's Chinese translations, the
// English build keeps Qt's own English. Replaces what an earlier call
// installed; false when the Chinese translations are not installed.
bool InstallQtTranslations();
