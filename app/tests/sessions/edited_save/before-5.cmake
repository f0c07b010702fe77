# The daily reward count below zero (no tile would be claimable ever again) and the free spin
# dated in the year 9999 (the wheel would wait for it).
file(READ ${WORK}/data/prefs/GameData record)
string(REGEX REPLACE "\"DailyRewardCount\":[0-9]+," "\"DailyRewardCount\":-1," record "${record}")
string(REGEX REPLACE "\"TimeLuckyWheel\":\"[^\"]*\"" "\"TimeLuckyWheel\":\"9999-12-31T00:00:00Z\"" record "${record}")
file(WRITE ${WORK}/data/prefs/GameData "${record}")
file(WRITE ${WORK}/edited-5 "${record}")
