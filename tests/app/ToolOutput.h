// Runs a command-line tool of the tests (poppler's pdfinfo, pdftoppm, pdftotext) and gives its
// standard output; a tool that does not finish within a minute or ends with an error fails the
// calling test with the tool's complaint.
#pragma once

#include <string>

#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

inline std::string ToolOutput(const char* program, const QStringList& arguments) {
    QProcess process;
    process.start(QString::fromUtf8(program), arguments);
    EXPECT_TRUE(process.waitForFinished(60000)) << program;
    EXPECT_EQ(process.exitCode(), 0) << program << ": " << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput().toStdString();
}
