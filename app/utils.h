#pragma once

#include <QString>

class QDateTime;

// Data folder, activity log and file-name helpers shared by every part of
// the program.

// The data folder (<data location>/Brovix/), always ending in "/".
QString dataFolderPath();
// Creates the data folder (user-only) when it is missing, and makes one of
// the user's own that others may enter user-only; true when it exists.
bool ensureDataFolder();
// <data folder>/logfile.txt
QString logFilePath();
// Appends one line to the activity log; failures are silent.
// Appends one entry to the activity log; its control characters (line
// ends among them) are written escaped, as escapedForLog gives them.
void writeLog(const QString &line);
QString escapedForLog(const QString &text);

// First free <data folder>/export_N.jdex.
QString nextExportPath();
// Where a new document with this title is saved automatically.
QString defaultDocumentPath(const QString &title);
// The same for a given local date and time.
QString defaultDocumentPathAt(const QString &title, const QDateTime &now);
// Creates the missing folders of a file path.
void makePathForFile(const QString &filePath);

// The name ends in one of the seven image extensions.
bool isImageFileName(const QString &name);
// A path that names no file because its name on disk is not valid UTF-8:
// decoding put replacement characters where the bytes were, and the file
// can no longer be found by that name.
bool isNameLostInDecoding(const QString &path);
// What the user is told about such a file.
QString nameLostInDecodingNotice(const QString &path);
// A name (no folders) that is valid as a file name on every desktop system.
bool isValidFileName(const QString &name);

// The install folder from the App Paths entry (machine first, then user);
// remembered until the next call.
QString installDir();
// Registers the embedded slab-serif font and the font substitutions.
void loadAppFont();
// The three start-up lines: User-Agent, program path, primary screen size.
void logStartupInfo();

// Finds the first image address in HTML and remembers it.
bool imageUrlFromHtml(const QString &html);
QString lastHtmlImageUrl();

// The system locale's name is exactly "zh_CN".
bool isChineseLocale();
// Opens the service's password-reset page in the browser.
void openForgotPasswordPage();
