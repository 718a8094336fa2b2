#pragma once

#include <QString>

// Every test executable links testenv.cpp: before the first test runs it points the settings
// store at a fresh temporary directory, so tests never read or write the user's settings.
namespace TestEnv {

// The directory that holds this run's settings.
QString settingsDirectory();

// Removes every stored setting (both scopes), for tests that need a clean store.
void clearSettings();

} // namespace TestEnv
