#pragma once

#include <QString>
#include <cstdio>

// Writes size bytes of data to the file behind the stream, past the stream's
// own buffer, waiting as long as the output takes them (a terminal stopped
// with Ctrl+S, a pipe whose reader has stopped). False with the system's
// reason when the output refuses them: a full disk, a pipe with no reader
// left (which only fails the write; the program is not ended by it).
bool WriteToStream(FILE* stream, const char* data, qsizetype size, QString* why);
