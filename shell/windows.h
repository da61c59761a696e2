// The windows, one of each per process.  Only the start-up and the
// session's handlers under shell/ reach them here; the windows reach each
// other through the links they are given once all exist.
#pragma once

class TForm1;
class Trec;
class TForm2;
class TForm3;
class TForm4;

extern TForm3 *Form3; // splash
extern TForm1 *Form1; // playback mixer
extern Trec *rec;     // recording mixer
extern TForm2 *Form2; // over-peak window
extern TForm4 *Form4; // visible-channels dialog
