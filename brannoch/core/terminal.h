// The key pause on a real terminal: one key, unechoed, without Enter, and the
// terminal always left as it was found.
#pragma once

class InputWaiter;

// Waits for one key press on the terminal of standard input; with a waiter, the wait
// for the key goes through it.
void terminalKeyPause();
void terminalKeyPauseWith(InputWaiter* waiter);

class OutputBuffer;

// Makes Ctrl-C, SIGTERM, SIGHUP and job control put the terminal back before the
// program stops, and a signal that ends the program write out what pendingOutput
// still holds. Call once at start, when standard input is a terminal.
void restoreTerminalOnSignals(OutputBuffer* pendingOutput = nullptr);
