{"tape":1,"seed":4,"start":1700000000000,"monotonic":12.5,"remote":[["castlebooster","1"]],"settings":[["savedLevel","int","3"],["nick","string","a"]]}
[5,"down",1.5,2,""]
[6,"http",0,200,false,"{\"systemTime\":\"05.03.2021 14:07\"}",""]
[9,"click",0,0,"root/menu/play"]
[10,"text",null,null,"ab"]
{"end":120}
