# Lives edited to -3: the life price would be 3000 × -3 - 7000 = -16000, paying the buyer.
file(READ ${WORK}/data/prefs/GameData record)
string(REPLACE "\"LifeCount\":3," "\"LifeCount\":-3," record "${record}")
file(WRITE ${WORK}/data/prefs/GameData "${record}")
file(WRITE ${WORK}/edited-3 "${record}")
