#pragma once

// Makes stdout write its bytes as they are, so that the table is the same bytes on every platform:
// in text mode Windows' C library writes each "\n" as "\r\n".
void writeStdoutAsBinary();
