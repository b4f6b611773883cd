#include "ui/app/application.h"

// The window program; trelvan7 starts it for every command line that is not a console mode.
int main(int argc, char** argv) {
  return trelvan::ui::RunWindowedApplication(argc, argv);
}
