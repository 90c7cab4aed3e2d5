Sprite("hero", animation="rnu")
Sound("sfx/coim")
