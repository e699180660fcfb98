#include "ApplicationTitle.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "form/ApplicationTitle.h"

// The folder is stripped here; the form library's function shapes the bare name.
QString ApplicationTitle(const QString& executablePath) {
  return QString::fromStdString(tarvo::form::ApplicationTitle(QFileInfo(executablePath).fileName().toStdString()));
}

// Needs an existing QCoreApplication.
QString ApplicationTitle() {
  return ApplicationTitle(QCoreApplication::applicationFilePath());
}
