# expect: 22
class Player:
    hp = 3
