# expect: 22
class Player: pass
