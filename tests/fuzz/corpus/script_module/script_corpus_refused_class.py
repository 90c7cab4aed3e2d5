# expect: 22 13 13
class Player:
    hp = 3
