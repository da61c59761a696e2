/*
 * Defines the window pointers, busy state and session the process shares.
 */
#include "shell/globals.h"
#include "shell/windows.h"

TForm3 *Form3 = nullptr;
TForm1 *Form1 = nullptr;
Trec *rec = nullptr;
TForm2 *Form2 = nullptr;
TForm4 *Form4 = nullptr;

uint8_t busyState = 1;
Session session;
