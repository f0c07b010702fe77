read_dump(out/offline.json)
expect_value("${doc}" "offline" ShopScreen screen)
expect_value("${doc}" "offline" PopupWarning popups 0)

read_dump(out/starter.json)
json_number(hearts "${doc}" "with the starter gun" match heart)
expect_value("${save}" "after one press" 1 GunAds Popper)

# Guns and skins are stored by number: Popper 1; GF_Default 0, BF_Default 1, BF_Neo 3.
read_dump(out/unlocked.json)
expect_value("${save}" "unlocked" 1 CurrentGun)
expect_value("${save}" "unlocked" 1 UnlockedGuns 0)
expect_value("${save}" "unlocked" 1 GunAds Popper)
expect_value("${save}" "unlocked" 0 Gold)

read_dump(out/popper.json)
math(EXPR more "${hearts} + 1")
expect_value("${doc}" "with Popper" ${more} match heart)

read_dump(out/bought.json)
expect_value("${save}" "bought" 100 Gold)
expect_value("${save}" "bought" 3 CurrentBF)
expect_value("${save}" "bought" 0 CurrentGF)
expect_value("${save}" "bought" 3 UnlockedSkins 0)
