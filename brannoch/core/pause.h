// The "press any key" pause that opens every pass, round and exchange.
#pragma once

class Console;

void pauseToContinue(Console& console);
