# Gold edited to a wrapped balance, as an overflow used to leave it.
file(READ ${WORK}/data/prefs/GameData record)
string(REPLACE "\"Gold\":1000," "\"Gold\":-2147483296," record "${record}")
file(WRITE ${WORK}/data/prefs/GameData "${record}")
file(WRITE ${WORK}/edited-4 "${record}")
