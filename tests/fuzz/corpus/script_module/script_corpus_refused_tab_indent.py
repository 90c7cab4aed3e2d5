# expect: 8
if x:
	pass
