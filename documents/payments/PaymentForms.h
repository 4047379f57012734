#pragma once
// The finding of a stored document through its picker; the header pieces
// the payment and expense windows are built from.
#include "core/documents/HeaderRows.h"
#include <QString>

class QWidget;

// Runs the picker named PickerName over every stored document; the chosen
// number, or empty.
QString ChooseStoredDocument(QWidget* parent, const QString& PickerName);
