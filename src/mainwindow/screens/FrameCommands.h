#pragma once

class TfrmAnaForm;

// Commands of the frame that open screens of their own: users, report design.
void installFrameScreens(TfrmAnaForm &main);
