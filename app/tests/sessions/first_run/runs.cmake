# A new player's first two starts, by coordinates only: taps, a held drag and nothing else.
#   win:  PLAY → FREE PLAY → Tutorial's PLAY → a match played by a drag that swings the target to
#         and fro between the middle of lanes 1–2 and the middle of lanes 3–4, three frames each
#         (the target catches a note in either lane beside it, so each lane is covered half the
#         time, and a note stays within reach longer than that) → the win screen → its rating
#         popup → MENU → the song list.
#   lose: the same route, the finger held far left of the lanes through the countdown, every note
#         missed → the lose screen → MENU → the main screen.
# Between the lanes' centres on screen (x, design pixels: lanes at 195, 245, 295 and 345), and the
# buttons' centres, as a player sees them.
set(swing_x 220 320)
string(CONCAT route "wait 4\ntap 270 770\nwait 1\ntap 270 260\nwait 1\n"
                    "dump out/songs.json\ntap 445 320\n")

string(CONCAT win "# A first match, won by swinging the target over the lanes.\n${route}wait 0.5\n"
                  "press 270 700\n")
# 75 game seconds of the swing, with a look at the match every ten seconds.
foreach(frame RANGE 0 4499)
  math(EXPR side "${frame} / 3 % 2")
  list(GET swing_x ${side} x)
  string(APPEND win "move ${x} 700\nframes 1\n")
  math(EXPR look "${frame} % 600")
  if(look EQUAL 300)
    math(EXPR second "${frame} / 60")
    string(APPEND win "dump out/win-${second}s.json\n")
  endif()
endforeach()
string(APPEND win "release\nwait 2\ndump out/won.json\nscreenshot out/won.png\n"
                  "tap 270 615\nwait 1\ndump out/rated.json\n"
                  "tap 270 900\nwait 3\ndump out/back.json\nscreenshot out/back.png\nquit\n")
file(WRITE ${WORK}/run-win.txt "${win}")

file(WRITE ${WORK}/run-lose.txt
     "# A match lost: the finger rests far left of the lanes from the countdown on.\n${route}"
     "press 30 700\nwait 40\ndump out/lost.json\nscreenshot out/lost.png\n"
     "release\ntap 270 705\nwait 3\ndump out/menu.json\nquit\n")
set(runs win lose)
